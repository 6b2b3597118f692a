#include "data/query.h"
#include "data/settings.h"
#include "database_rows.h"
#include "postgres_fixture.h"
#include "required_child.h"
#include "signin/account_file.h"
#include "signin/run_variables.h"
#include "sqlite_home_fixture.h"
#include "support/scripted_interaction.h"
#include "windows/form11.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// The add-question window driven by object name on the offscreen platform.
class Form11Test : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensWithItsInitialState();
    void administratorButtons_data();
    void administratorButtons();
    void bankListFromPostgresServer();
    void unreachableBankListIsReported();
    void typeBoxesReshapeTheForm();
    void bankChangeLooksUpSequenceNumber();
    void sequenceNumberStaysNumeric();
    void fillColoursAndUpperCaseAnswer();
    void topSwitch();
    void smallScreenReachesSubmit();
    void optionsEFFitALaptopScreen();
    void doubleClickParsesClipboard();
    void closingSaves_data();
    void closingSaves();
    void submitWithButtonAndCtrlEnter();
    void failedSubmitKeepsTheQuestion();
    void captureFillsItsSlot();
    void editingAidsAreWired();
    void createButtonMakesTheBank();
    void syncLabelNeedsAnAdministrator_data();
    void syncLabelNeedsAnAdministrator();
    void importLabelOpensTheImportWindow();
    void exportLabelOpensTheExportWindow();

private:
    Form11 &window();
    template <typename T> T *child(const char *name)
    {
        return requiredChild<T>(m_window.get(), name);
    }
    QColor fill(const char *name) { return child<QWidget>(name)->palette().color(QPalette::Base); }
    QStringList bankItems();
    void typeQuestion(const QString &question);
    // Clicks the label and answers with the caption of the modal window it opened (closed at
    // once), empty when none opened.
    QString modalCaptionAfterClicking(const char *label);

    std::unique_ptr<SqliteHome> m_home;
    Settings m_settings;
    RunVariables m_run;
    ScriptedInteraction m_dialogs;
    std::unique_ptr<Form11> m_window;
};

const QColor kRed(255, 192, 192);
const QColor kGreen(192, 255, 192);

void Form11Test::init()
{
    m_home = std::make_unique<SqliteHome>();
    m_settings = m_home->settings();
    m_run = initialRunVariables(m_settings);
    m_run.username = QStringLiteral("张三");
    m_run.online1 = 0;
    m_dialogs = ScriptedInteraction();
    Result<Connection> local = m_home->openLocal();
    QVERIFY(local.ok());
    QVERIFY(addBanks(*local,
        { QStringLiteral("旧题库"), QString::fromUtf8(""), QStringLiteral("高数"),
            QStringLiteral("O'Neil") }));
    QVERIFY(addQuestions(*local,
        { { QStringLiteral("高数"), QStringLiteral("单选题"), 5 },
            { QStringLiteral("高数"), QStringLiteral("判断题"), 2 },
            { QStringLiteral("O'Neil"), QStringLiteral("单选题"), 9 },
            { QStringLiteral("旧题库"), QStringLiteral("多选题"), 3 } }));
}

void Form11Test::cleanup()
{
    m_window.reset();
    m_home.reset();
    QVERIFY(m_dialogs.allAnswered());
}

Form11 &Form11Test::window()
{
    m_window = std::make_unique<Form11>(m_settings, m_run, &m_dialogs);
    m_window->show();
    return *m_window;
}

QStringList Form11Test::bankItems()
{
    QComboBox *banks = child<QComboBox>("Combo1");
    QStringList items;
    for (int i = 0; i < banks->count(); ++i)
        items.append(banks->itemText(i));
    return items;
}

void Form11Test::opensWithItsInitialState()
{
    window();
    QVERIFY(m_dialogs.dialogs().isEmpty());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("添加一道题目 - 本地库+SQL服务器"));
    QCOMPARE(bankItems(),
        (QStringList {
            QStringLiteral("O'Neil"), QStringLiteral("高数"), QStringLiteral("旧题库") }));
    QVERIFY(child<QComboBox>("Combo1")->currentText().isEmpty());
    QComboBox *servers = child<QComboBox>("Combo3");
    QCOMPARE(servers->count(), 4);
    QCOMPARE(servers->itemText(3), QStringLiteral("备服务器2线 - 乙址"));
    QCOMPARE(servers->currentText(), QStringLiteral("主服务器1线 - 甲址"));
    QCOMPARE(
        child<QLabel>("Label1")->text(), QStringLiteral("当前数据库：→【服务器】+【本地数据库】"));
    QCOMPARE(child<QLineEdit>("adder")->text(), QStringLiteral("张三"));
    QCOMPARE(m_window->variables().download, m_run.ser1);
    QCOMPARE(m_window->variables().why0save, QStringLiteral("【案例分析题】"));
    QVERIFY(m_window->variables().senum >= 0 && m_window->variables().senum < 60);
    QVERIFY(child<QCheckBox>("Check1")->isChecked());
    QVERIFY(child<QCheckBox>("Check6")->isChecked());
    QCOMPARE(child<QLineEdit>("id2")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLineEdit>("nandu")->text(), QStringLiteral("普通"));
    QCOMPARE(child<QPlainTextEdit>("why0")->toPlainText(), QStringLiteral("--\n"));
    QCOMPARE(
        child<QLabel>("Label6")->text(), QStringLiteral("选项A：    +  +  +   +     +   +  +  +"));
    QCOMPARE(
        child<QLabel>("Label16")->text(), QStringLiteral("选项F：    +  +  +   +     +   +  +  +"));
    QVERIFY(child<QPlainTextEdit>("timu")->toolTip().startsWith(
        QStringLiteral("一次复制题目和选项双击这里")));
    for (const char *hidden : { "Label14", "SE", "EJPG1", "Label15", "EJPG2", "e2jpg", "EJPG",
             "Label16", "SF", "FJPG1", "Label17", "FJPG2", "f2jpg", "FJPG", "Label24", "Label25" })
        QVERIFY2(!child<QWidget>(hidden)->isVisible(), hidden);
    for (const char *shown :
        { "SD", "DJPG", "QJPG", "WJPG", "Label23", "Label31", "Label32", "Label36", "top1" })
        QVERIFY2(child<QWidget>(shown)->isVisible(), shown);
    QVERIFY(!child<QLabel>("QJPG")->pixmap().isNull());
    for (const char *box : { "timu", "SA", "SF", "answer" })
        QCOMPARE(fill(box), kRed);
    QCOMPARE(fill("nandu"), kGreen);
}

void Form11Test::administratorButtons_data()
{
    QTest::addColumn<QString>("adminlist");
    QTest::addColumn<bool>("administrator");
    QTest::newRow("listed") << QStringLiteral("李四|张三") << true;
    QTest::newRow("only part of an administrator's name") << QStringLiteral("张三丰") << false;
    QTest::newRow("empty list") << QString() << false;
}

void Form11Test::administratorButtons()
{
    QFETCH(QString, adminlist);
    QFETCH(bool, administrator);
    m_run.adminlist = adminlist;
    window();
    for (const char *name : { "Command2", "Command3", "Command4" }) {
        QCOMPARE(child<QPushButton>(name)->isVisible(), administrator);
        QCOMPARE(child<QPushButton>(name)->isEnabled(), administrator);
    }
    QVERIFY(child<QPushButton>("Command1")->isVisible());
}

void Form11Test::bankListFromPostgresServer()
{
    PostgresFixture pg;
    QUELVO_REQUIRE_POSTGRES(pg);
    {
        Result<Connection> server = pg.open();
        QVERIFY(server.ok());
        QVERIFY(addBanks(*server, { QStringLiteral("服务器题库") }));
    }
    m_settings = pg.settings(m_home->path());
    m_run.online1 = 1;
    m_run.ser1 = pg.address();
    window();
    QVERIFY(m_dialogs.dialogs().isEmpty());
    QCOMPARE(bankItems(), QStringList { QStringLiteral("服务器题库") });
    QCOMPARE(child<QComboBox>("Combo3")->currentText(), pg.address()); // not one of the four lines
}

void Form11Test::unreachableBankListIsReported()
{
    m_run.online1 = 1;
    m_run.ser1 = QStringLiteral("10.255.255.1,1");
    m_dialogs.expectInform();
    window();
    QCOMPARE(m_dialogs.messages().size(), 1);
    QVERIFY(m_dialogs.lastMessage().startsWith(
        QStringLiteral("【错误】无法从服务器【10.255.255.1,1】读取题库列表")));
    QVERIFY(bankItems().isEmpty());
    QVERIFY(m_window->isVisible());
}

void Form11Test::typeBoxesReshapeTheForm()
{
    window();
    child<QComboBox>("Combo1")->setCurrentText(QStringLiteral("高数"));
    QCOMPARE(child<QLineEdit>("id2")->text(), QStringLiteral("5"));
    child<QPlainTextEdit>("timu")->setPlainText(QStringLiteral("题目"));
    child<QLineEdit>("answer")->setText(QStringLiteral("C"));
    child<QPlainTextEdit>("SC")->setPlainText(QStringLiteral("选项"));
    child<QCheckBox>("AJPG1")->setChecked(true);

    QTest::mouseClick(child<QCheckBox>("Check3"), Qt::LeftButton);
    QVERIFY(m_dialogs.dialogs().isEmpty());
    QVERIFY(!child<QCheckBox>("Check1")->isChecked());
    QVERIFY(!child<QCheckBox>("AJPG1")->isChecked());
    QVERIFY(child<QPlainTextEdit>("timu")->toPlainText().isEmpty());
    QCOMPARE(child<QPlainTextEdit>("SA")->toPlainText(), QStringLiteral("正确"));
    QCOMPARE(child<QPlainTextEdit>("SB")->toPlainText(), QStringLiteral("错误"));
    QVERIFY(child<QPlainTextEdit>("SC")->toPlainText().isEmpty());
    QCOMPARE(child<QLineEdit>("answer")->text(), QStringLiteral("C"));
    QCOMPARE(child<QPlainTextEdit>("why0")->toPlainText(), QStringLiteral("--"));
    QVERIFY(!child<QWidget>("SE")->isVisible());
    QCOMPARE(child<QLineEdit>("id2")->text(), QStringLiteral("2"));
    QCOMPARE(m_window->tickedType(), QuestionType::TrueFalse);

    m_dialogs.expectInform();
    QTest::mouseClick(child<QCheckBox>("Check4"), Qt::LeftButton);
    QCOMPARE(m_dialogs.messages(),
        QStringList {
            QStringLiteral("填空题添加方式：请把答案保存在选项A-F，或参考条款，如果是截图也保存在"
                           "选项A。题目如果非单选文字，也可以截图保存在题目里。") });
    QCOMPARE(m_dialogs.dialogs().first().title, QString());
    QVERIFY(!child<QCheckBox>("Check3")->isChecked());
    QCOMPARE(child<QLineEdit>("answer")->text(), QStringLiteral("任意"));
    QVERIFY(child<QPlainTextEdit>("SA")->toPlainText().isEmpty());
    for (const char *shown : { "Label14", "SE", "e2jpg", "EJPG", "SF", "f2jpg", "FJPG" })
        QVERIFY2(child<QWidget>(shown)->isVisible(), shown);
    QCOMPARE(child<QLineEdit>("id2")->text(), QStringLiteral("0"));

    // Unticking the ticked box changes nothing else; then no type is ticked.
    child<QPlainTextEdit>("timu")->setPlainText(QStringLiteral("留下"));
    QTest::mouseClick(child<QCheckBox>("Check4"), Qt::LeftButton);
    QCOMPARE(m_window->tickedType(), QuestionType::None);
    QCOMPARE(child<QPlainTextEdit>("timu")->toPlainText(), QStringLiteral("留下"));
    QCOMPARE(m_dialogs.messages().size(), 1);
    child<QComboBox>("Combo1")->setCurrentText(QStringLiteral("O'Neil"));
    QCOMPARE(child<QLineEdit>("id2")->text(), QStringLiteral("0"));

    // Rows E and F stay once shown.
    QTest::mouseClick(child<QCheckBox>("Check3"), Qt::LeftButton);
    QVERIFY(child<QWidget>("SE")->isVisible());
}

void Form11Test::bankChangeLooksUpSequenceNumber()
{
    window();
    QComboBox *banks = child<QComboBox>("Combo1");
    banks->lineEdit()->insert(QStringLiteral("高数")); // as typed (keyClicks takes ASCII only)
    QCOMPARE(child<QLineEdit>("id2")->text(), QStringLiteral("5"));
    // What is typed stays as typed: a new bank whose name begins like a listed one is not
    // completed into that bank.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    banks->lineEdit()->clear();
    banks->lineEdit()->setFocus();
    QTest::keyClicks(banks->lineEdit(), QStringLiteral("O"));
    QCOMPARE(banks->currentText(), QStringLiteral("O"));
    QCOMPARE(child<QLineEdit>("id2")->text(), QStringLiteral("0"));
    // A bank name with an apostrophe is looked up like any other.
    banks->setCurrentIndex(bankItems().indexOf(QStringLiteral("O'Neil")));
    QCOMPARE(child<QLineEdit>("id2")->text(), QStringLiteral("9"));
    banks->setCurrentIndex(bankItems().indexOf(QStringLiteral("旧题库")));
    QCOMPARE(child<QLineEdit>("id2")->text(), QStringLiteral("0"));
    QTest::mouseClick(child<QCheckBox>("Check2"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>("id2")->text(), QStringLiteral("3"));
}

void Form11Test::sequenceNumberStaysNumeric()
{
    window();
    QLineEdit *id2 = child<QLineEdit>("id2");
    id2->setText(QStringLiteral("12"));
    id2->setFocus();
    id2->end(false);
    QTest::keyClicks(id2, QStringLiteral("a"));
    QCOMPARE(id2->text(), QStringLiteral("0"));
    id2->setText(QStringLiteral("7.9"));
    QCOMPARE(id2->text(), QStringLiteral("7.9"));
    id2->selectAll();
    QTest::keyClick(id2, Qt::Key_Delete);
    QCOMPARE(id2->text(), QStringLiteral("0"));
}

void Form11Test::fillColoursAndUpperCaseAnswer()
{
    window();
    QLineEdit *answer = child<QLineEdit>("answer");
    answer->setFocus();
    QTest::keyClicks(answer, QStringLiteral("abd"));
    QCOMPARE(answer->text(), QStringLiteral("ABD"));
    QCOMPARE(fill("answer"), kGreen);
    answer->clear();
    QCOMPARE(fill("answer"), kRed);
    child<QPlainTextEdit>("SB")->setPlainText(QStringLiteral("乙"));
    QCOMPARE(fill("SB"), kGreen);
    child<QLineEdit>("nandu")->clear();
    QCOMPARE(fill("nandu"), kRed);
}

void Form11Test::topSwitch()
{
    window();
    QLabel *top = child<QLabel>("top1");
    QCOMPARE(top->text(), QStringLiteral("顶层"));
    const QRect before = m_window->geometry();
    QTest::mouseClick(top, Qt::LeftButton);
    QVERIFY(m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(top->palette().color(QPalette::WindowText), QColor(192, 0, 0));
    QCOMPARE(m_window->geometry(), before);
    QTest::mouseClick(top, Qt::LeftButton);
    QVERIFY(!m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(top->palette().color(QPalette::WindowText),
        QGuiApplication::palette().color(QPalette::ButtonText));
    QVERIFY(m_window->isVisible());
    // A double-click (press, release, double-click, release) is one click: the switch does not
    // flip back at once.
    QTest::mouseClick(top, Qt::LeftButton);
    QTest::mouseDClick(top, Qt::LeftButton);
    QTest::mouseRelease(top, Qt::LeftButton);
    QVERIFY(m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

void Form11Test::smallScreenReachesSubmit()
{
    window();
    QVERIFY(m_window->frameGeometry().height() <= m_window->screen()->availableGeometry().height());
    QPushButton *submit = child<QPushButton>("Command1");
    QVERIFY(!child<QScrollArea>("formScroll")->isAncestorOf(submit));
    QCOMPARE(submit->visibleRegion(), QRegion(submit->rect()));
}

// With options E and F shown the whole form fits a 1366x768 laptop screen (less a 40-px task
// bar and the window frame); where it does not fit, the bank and server row and the command bar
// stay in sight while the middle scrolls.
void Form11Test::optionsEFFitALaptopScreen()
{
    window();
    QTest::mouseClick(child<QCheckBox>("Check2"), Qt::LeftButton);
    QTest::mouseClick(child<QCheckBox>("Check1"), Qt::LeftButton);
    QVERIFY(child<QPlainTextEdit>("SF")->isVisible());
    int height = 0;
    int width = 0;
    for (const char *part : { "topBar", "formContents", "commandBar" }) {
        const QSize hint = child<QWidget>(part)->sizeHint();
        height += hint.height();
        width = qMax(width, hint.width());
    }
    QVERIFY2(height + 48 <= 768 - 40, qPrintable(QString::number(height)));
    // A 1024-px-wide screen still shows every capture button without scrolling sideways.
    QVERIFY2(width + 16 <= 1024, qPrintable(QString::number(width)));

    QScrollArea *scroll = child<QScrollArea>("formScroll");
    for (const char *fixed : { "Combo1", "Combo3", "Command5", "Check6", "Command1" })
        QVERIFY2(!scroll->isAncestorOf(child<QWidget>(fixed)), fixed);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QVERIFY(!child<QWidget>("Combo1")->visibleRegion().isEmpty());
    QVERIFY(!child<QWidget>("why0")->visibleRegion().isEmpty());
}

void Form11Test::doubleClickParsesClipboard()
{
    window();
    QGuiApplication::clipboard()->setText(
        QStringLiteral("1+1等于几？\nA.1\nB.2\nC.3\nD.4\n答案：b"));
    QPlainTextEdit *timu = child<QPlainTextEdit>("timu");
    QTest::mouseDClick(timu->viewport(), Qt::LeftButton);
    QCOMPARE(timu->toPlainText(), QStringLiteral("1+1等于几？"));
    QCOMPARE(child<QPlainTextEdit>("SA")->toPlainText(), QStringLiteral("1"));
    QCOMPARE(child<QPlainTextEdit>("SD")->toPlainText(), QStringLiteral("4"));
    QCOMPARE(child<QLineEdit>("answer")->text(), QStringLiteral("B"));
    QCOMPARE(fill("timu"), kGreen);
    QCOMPARE(fill("SD"), kGreen);
    QCOMPARE(fill("answer"), kGreen);
    QCOMPARE(child<QLineEdit>("id2")->text(), QStringLiteral("0"));
}

void Form11Test::closingSaves_data()
{
    QTest::addColumn<QString>("bank");
    QTest::addColumn<bool>("usersRow");
    QTest::addColumn<QString>("progress");
    QTest::newRow("bank chosen") << QStringLiteral("高数") << true
                                 << QStringLiteral("高数→单选题→1");
    QTest::newRow("no bank chosen") << QString() << true << QStringLiteral("旧题库→多选题→3");
    QTest::newRow("no users row") << QStringLiteral("高数") << false
                                  << QStringLiteral("高数→单选题→1");
}

void Form11Test::closingSaves()
{
    QFETCH(QString, bank);
    QFETCH(bool, usersRow);
    if (usersRow) {
        Result<Connection> local = m_home->openLocal();
        QVERIFY(local.ok());
        QVERIFY(addUserRow(*local,
            { { QStringLiteral("username"), QStringLiteral("张三") },
                { QStringLiteral("timu"), QStringLiteral("旧题库→多选题→3") } }));
    }
    m_run.userpass = QStringLiteral("0123456789abcdef0123456789abcdef");
    m_run.usertimu = QStringLiteral("旧题库→多选题→3");
    window();
    if (!bank.isEmpty())
        child<QComboBox>("Combo1")->setCurrentText(bank);
    QSignalSpy ended(m_window.get(), &Form11::endProgram);
    m_window->close();
    QCOMPARE(ended.size(), 1);
    QVERIFY(m_dialogs.dialogs().isEmpty());
    QFETCH(QString, progress);
    QCOMPARE(readAccountFile(m_home->path(), QStringLiteral("GBK")),
        (SavedAccount { QStringLiteral("张三"), m_run.userpass, progress }));
    Result<Connection> local = m_home->openLocal();
    QVERIFY(local.ok());
    const auto rows = selectRows(*local, QStringLiteral("select timu from users"));
    QVERIFY(rows.ok());
    QCOMPARE(rows->size(), usersRow ? 1 : 0);
    if (usersRow)
        QCOMPARE(rows->first().text(QStringLiteral("timu")), progress);
}

namespace {

const QString kTypedServer = QStringLiteral("127.0.0.1,5003");

QList<Row> questionRows(const Result<Connection> &db)
{
    if (!db)
        return {};
    Connection &connection = const_cast<Connection &>(db.value());
    const Result<QList<Row>> rows = selectRows(
        connection, QStringLiteral("SELECT * FROM timu WHERE QUESTION IS NOT NULL ORDER BY id"));
    return rows ? *rows : QList<Row>();
}

} // namespace

void Form11Test::typeQuestion(const QString &question)
{
    child<QComboBox>("Combo1")->setCurrentText(QStringLiteral("高数"));
    child<QComboBox>("Combo3")->setCurrentText(kTypedServer);
    child<QPlainTextEdit>("timu")->setPlainText(question);
    child<QPlainTextEdit>("SA")->setPlainText(QStringLiteral("甲"));
    child<QPlainTextEdit>("SB")->setPlainText(QStringLiteral("乙"));
    child<QLineEdit>("answer")->setText(QStringLiteral("b"));
}

void Form11Test::submitWithButtonAndCtrlEnter()
{
    m_settings.websiteUrl = QStringLiteral("http://127.0.0.1:9");
    const Result<Connection> server = m_home->createServer(kTypedServer);
    QVERIFY(server.ok());
    window();
    typeQuestion(QStringLiteral("第一题\n第二行"));
    QCOMPARE(child<QLineEdit>("id2")->text(), QStringLiteral("5"));
    // The new number and the cleared question box are shown before the success message.
    int messagesWhenNumbered = -1;
    QString questionWhenNumbered;
    connect(child<QLineEdit>("id2"), &QLineEdit::textChanged, this, [&](const QString &text) {
        if (text == QStringLiteral("6")) {
            messagesWhenNumbered = int(m_dialogs.messages().size());
            questionWhenNumbered = child<QPlainTextEdit>("timu")->toPlainText();
        }
    });
    // 编辑上题 appears in room kept for it: the editing aids after it stay where they are.
    const QRect drawAid = child<QLabel>("Label35")->geometry();
    m_dialogs.expectInform();
    QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
    QCOMPARE(messagesWhenNumbered, 0);
    QCOMPARE(questionWhenNumbered, QString());
    QCOMPARE(child<QLabel>("Label35")->geometry(), drawAid);
    QCOMPARE(m_dialogs.lastMessage(),
        QStringLiteral(
            "成功添加题目【第一题  第二行】，记得添加结束时点下【重置题号顺序】按钮再关闭软件。"));
    QCOMPARE(m_dialogs.lastCaption(), m_dialogs.lastMessage());

    typeQuestion(QStringLiteral("第二题"));
    m_dialogs.expectInform();
    QTest::keyClick(child<QPlainTextEdit>("SB"), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(m_dialogs.messages().size(), 2);
    QCOMPARE(child<QPlainTextEdit>("SB")->toPlainText(), QString()); // no line break typed

    const QList<Row> serverRows = questionRows(m_home->createServer(kTypedServer));
    const QList<Row> localRows = questionRows(m_home->openLocal());
    QCOMPARE(serverRows.size(), 2);
    QCOMPARE(localRows.size(), 2);
    QCOMPARE(serverRows[0].text("QUESTION"), QStringLiteral("第一题  第二行"));
    QCOMPARE(serverRows[1].integer("id2"), 7);
    QCOMPARE(localRows[1].text("sid"), serverRows[1].text("id"));
    QCOMPARE(localRows[1].text("answer"), QStringLiteral("B"));
    QCOMPARE(m_run.sid, localRows[1].text("id")); // what the edit window opens on

    QCOMPARE(child<QLineEdit>("id2")->text(), QStringLiteral("7"));
    QVERIFY(child<QPlainTextEdit>("timu")->toPlainText().isEmpty());
    QVERIFY(child<QLineEdit>("answer")->text().isEmpty());
    QCOMPARE(child<QPlainTextEdit>("why0")->toPlainText(), QStringLiteral("-"));
    QCOMPARE(child<QComboBox>("Combo1")->currentText(), QStringLiteral("高数"));
    QVERIFY(child<QPushButton>("Command1")->isEnabled());
    QVERIFY(!child<QPushButton>("Command2")->isEnabled());
    QCOMPARE(m_window->variables().download, kTypedServer);

    QVERIFY(child<QLabel>("Label24")->isVisible());
    QString editText;
    QTimer::singleShot(0, m_window.get(), [&] {
        if (QWidget *edit = QApplication::activeModalWidget())
            editText = requiredChild<QPlainTextEdit>(edit, "timu")->toPlainText();
    });
    QCOMPARE(modalCaptionAfterClicking("Label24"),
        QStringLiteral("编辑题目:sid:%1/本地库id:/顺序号id2:（题目序号）").arg(m_window->sid()));
    QCOMPARE(editText, QStringLiteral("第二题"));
}

void Form11Test::failedSubmitKeepsTheQuestion()
{
    m_settings.websiteUrl = QStringLiteral("http://127.0.0.1:9");
    window();
    typeQuestion(QStringLiteral("没有服务器的题"));
    child<QCheckBox>("Check6")->setChecked(false);
    m_dialogs.expectInform();
    QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
    QVERIFY(m_dialogs.lastMessage().startsWith(QStringLiteral("【错误】连接【服务器】时出错")));
    QCOMPARE(child<QPlainTextEdit>("timu")->toPlainText(), QStringLiteral("没有服务器的题"));
    QCOMPARE(child<QLineEdit>("answer")->text(), QStringLiteral("B"));
    QCOMPARE(child<QLineEdit>("id2")->text(), QStringLiteral("5"));
    QVERIFY(child<QPushButton>("Command1")->isEnabled());
    QVERIFY(m_run.sid.isEmpty());
}

void Form11Test::captureFillsItsSlot()
{
    window();
    m_window->variables().senum = 17;
    QImage picture(30, 20, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    QGuiApplication::clipboard()->setImage(picture);
    QTest::mouseClick(child<QPushButton>("a2jpg"), Qt::LeftButton);
    const QString path
        = QDir::toNativeSeparators(m_home->filePath(QStringLiteral("sysimg/ajpg.jpg")));
    QCOMPARE(child<QLineEdit>("AJPG2")->text(), path);
    QVERIFY(child<QCheckBox>("AJPG1")->isChecked());
    QCOMPARE(child<QPlainTextEdit>("SA")->toPlainText(), QStringLiteral("如右图18"));
    QCOMPARE(child<QLabel>("AJPG")->pixmap().size(), QSize(30, 20));
    QImage saved;
    QVERIFY(saved.load(path, "JPEG"));

    // A second capture replaces the file and writes no new marker.
    QTest::mouseClick(child<QPushButton>("a2jpg"), Qt::LeftButton);
    QCOMPARE(child<QPlainTextEdit>("SA")->toPlainText(), QStringLiteral("如右图18"));
    // A flag ticked by hand numbers on.
    QTest::mouseClick(child<QCheckBox>("BJPG1"), Qt::LeftButton);
    QCOMPARE(child<QPlainTextEdit>("SB")->toPlainText(), QStringLiteral("如右图19"));
    QCOMPARE(m_window->variables().senum, 19);

    QGuiApplication::clipboard()->setText(QStringLiteral("文字"));
    m_dialogs.expectInform();
    QTest::mouseClick(child<QPushButton>("why2jpg"), Qt::LeftButton);
    QVERIFY(m_dialogs.lastMessage().startsWith(QStringLiteral("剪贴板里没有图片")));
    QVERIFY(!child<QCheckBox>("why1")->isChecked());
    QVERIFY(child<QLineEdit>("why2")->text().isEmpty());
}

void Form11Test::editingAidsAreWired()
{
    window();
    child<QCheckBox>("Check2")->click();
    QTest::mouseClick(child<QLabel>("Label6"), Qt::LeftButton);
    QTest::mouseClick(child<QLabel>("Label12"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>("answer")->text(), QStringLiteral("AD"));
    QCOMPARE(child<QLabel>("Label12")->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    auto *timu = child<QPlainTextEdit>("timu");
    timu->setPlainText(QStringLiteral("甲\n乙丙甲\n乙"));
    QTextCursor cursor = timu->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    timu->setTextCursor(cursor);
    QTest::mouseClick(child<QLabel>("Label22"), Qt::LeftButton);
    QCOMPARE(timu->toPlainText(), QStringLiteral("（）丙（）"));

    m_dialogs.expectYesNo(true);
    QTest::mouseClick(child<QLabel>("Label29"), Qt::LeftButton);
    QCOMPARE(child<QPlainTextEdit>("SD")->toPlainText(), QStringLiteral("无"));
    QTest::mouseClick(child<QLabel>("Label19"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>("nandu")->text(), QStringLiteral("困难"));

    QGuiApplication::clipboard()->setText(QStringLiteral("选项?一"));
    QTest::mouseDClick(child<QPlainTextEdit>("SC")->viewport(), Qt::LeftButton);
    QCOMPARE(child<QPlainTextEdit>("SC")->toPlainText(), QStringLiteral("选项 一"));

    QTest::mouseClick(child<QLabel>("Label21"), Qt::LeftButton);
    QVERIFY(timu->toPlainText().isEmpty());
    QCOMPARE(child<QPlainTextEdit>("why0")->toPlainText(), QStringLiteral("--"));
    QCOMPARE(child<QLineEdit>("nandu")->text(), QStringLiteral("普通"));

    // draw is looked up beside the running program, where a test has none.
    m_dialogs.expectInform();
    QTest::mouseClick(child<QLabel>("Label35"), Qt::LeftButton);
    QVERIFY(m_dialogs.lastMessage().startsWith(QStringLiteral("没有找到画图板")));
}

void Form11Test::createButtonMakesTheBank()
{
    m_settings.websiteUrl = QStringLiteral("http://127.0.0.1:9");
    QVERIFY(m_home->createServer(kTypedServer).ok());
    window();
    child<QComboBox>("Combo1")->setCurrentText(QStringLiteral("新题库"));
    child<QComboBox>("Combo3")->setCurrentText(kTypedServer);
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QTest::mouseClick(child<QPushButton>("Command5"), Qt::LeftButton);
    QCOMPARE(m_dialogs.lastMessage(),
        QStringLiteral("【本地库+服务器】题库【新题库】已创建成功！(已有不会重复创建)"));
    QCOMPARE(m_window->variables().download, kTypedServer);
}

QString Form11Test::modalCaptionAfterClicking(const char *label)
{
    QString caption;
    // Tied to the window, so a timer that found no window dies with the test.
    QTimer::singleShot(0, m_window.get(), [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            caption = modal->windowTitle();
            modal->close();
        }
    });
    QTest::mouseClick(child<QLabel>(label), Qt::LeftButton);
    return caption;
}

void Form11Test::syncLabelNeedsAnAdministrator_data()
{
    QTest::addColumn<QString>("adminlist");
    QTest::addColumn<QString>("opened");
    QTest::newRow("administrator")
        << QStringLiteral("李四|张三") << QStringLiteral("服务器之间同步数据");
    QTest::newRow("not an administrator") << QStringLiteral("李四") << QString();
}

void Form11Test::syncLabelNeedsAnAdministrator()
{
    QFETCH(QString, adminlist);
    QFETCH(QString, opened);
    m_run.adminlist = adminlist;
    window();
    if (opened.isEmpty())
        m_dialogs.expectInform();
    QCOMPARE(modalCaptionAfterClicking("Label31"), opened);
    QCOMPARE(m_dialogs.lastMessage(), opened.isEmpty() ? QStringLiteral("权限不够") : QString());
}

void Form11Test::importLabelOpensTheImportWindow()
{
    window();
    QCOMPARE(child<QLabel>("Label36")->text(), QStringLiteral("批量导入"));
    child<QComboBox>("Combo1")->setCurrentText(QStringLiteral("高数"));
    QString bank;
    QTimer::singleShot(0, m_window.get(), [&] {
        if (QWidget *import = QApplication::activeModalWidget())
            bank = requiredChild<QLabel>(import, "bankLabel")->text();
    });
    QCOMPARE(modalCaptionAfterClicking("Label36"), QStringLiteral("批量导入"));
    QCOMPARE(bank, QStringLiteral("导入到题库：【高数】"));
    QCOMPARE(child<QLineEdit>("id2")->text(), QStringLiteral("5")); // nothing imported
}

void Form11Test::exportLabelOpensTheExportWindow()
{
    window();
    QCOMPARE(child<QLabel>("exportLabel")->text(), QStringLiteral("导出题库"));
    child<QComboBox>("Combo1")->setCurrentText(QStringLiteral("高数"));
    QString bank;
    QTimer::singleShot(0, m_window.get(), [&] {
        if (QWidget *exporting = QApplication::activeModalWidget())
            bank = requiredChild<QComboBox>(exporting, "bankBox")->currentText();
    });
    QCOMPARE(modalCaptionAfterClicking("exportLabel"), QStringLiteral("导出题库"));
    QCOMPARE(bank, QStringLiteral("高数"));
}

QTEST_MAIN(Form11Test)
#include "tst_form11.moc"
