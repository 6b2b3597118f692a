#include "data/query.h"
#include "data/settings.h"
#include "database_rows.h"
#include "editing/edit_window_variables.h"
#include "required_child.h"
#include "signin/run_variables.h"
#include "sqlite_home_fixture.h"
#include "support/scripted_interaction.h"
#include "test_files.h"
#include "windows/form11.h"
#include "windows/form14.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

const QString kBank = QStringLiteral("高数");
const QString kTypedServer = QStringLiteral("127.0.0.1,5003");
const QColor kRed(255, 192, 192);
const QColor kGreen(192, 255, 192);

} // namespace

// The edit window driven by object name on the offscreen platform, over a SQLite local database.
class Form14Test : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensWithItsInitialState();
    void administratorButtons();
    void loadingShowsTheTypeMessageFirst();
    void unknownTypeKeepsTheDesignTick();
    void missingRowKeepsTheDesignTexts();
    void storedPictureShowsAtItsOwnSize();
    void serverTickBoxOnlyForATwin();
    void typeBoxesKeepOptionsAndAnswer();
    void commandsOfTheEditWindow();
    void saveClosesAndAReopenRemembers();
    void vanishedRowKeepsTheWindowOpen();
    void maintenanceButtonsWorkLocally();
    void roundTripThroughTheRealWindows();
    void serverCorrectionGoesWhereTheQuestionWasStored();

private:
    Form14 &window(const QString &sid);
    qint64 addRow(const QList<Field> &fields);
    Row row(qint64 id);
    template <typename T> T *child(const char *name)
    {
        return requiredChild<T>(m_window.get(), name);
    }
    QString text(const char *box) { return child<QPlainTextEdit>(box)->toPlainText(); }

    std::unique_ptr<SqliteHome> m_home;
    Settings m_settings;
    RunVariables m_run;
    ScriptedInteraction m_dialogs;
    EditWindowVariables m_variables;
    std::unique_ptr<Form14> m_window;
};

void Form14Test::init()
{
    m_home = std::make_unique<SqliteHome>();
    m_settings = m_home->settings();
    m_run = initialRunVariables(m_settings);
    m_run.username = QStringLiteral("张三");
    m_run.online1 = 0;
    m_dialogs = ScriptedInteraction();
    m_variables = EditWindowVariables();
}

void Form14Test::cleanup()
{
    m_window.reset();
    QVERIFY(m_dialogs.allAnswered());
    m_home.reset();
}

qint64 Form14Test::addRow(const QList<Field> &fields)
{
    Result<Connection> local = m_home->openLocal();
    if (!local)
        return -1;
    const Result<qint64> id = insertRow(*local, QStringLiteral("timu"), fields);
    return id ? *id : -1;
}

Row Form14Test::row(qint64 id)
{
    Result<Connection> local = m_home->openLocal();
    if (!local)
        return {};
    const Result<std::optional<Row>> found
        = selectFirstRow(*local, QStringLiteral("SELECT * FROM timu WHERE id = ?"), { id });
    return found && found->has_value() ? **found : Row();
}

Form14 &Form14Test::window(const QString &sid)
{
    m_run.sid = sid;
    m_window = std::make_unique<Form14>(
        EditWindowSource { m_settings, m_run, kBank, std::nullopt }, m_variables, &m_dialogs);
    m_window->show();
    return *m_window;
}

QList<Field> singleChoice()
{
    return {
        { QStringLiteral("mantype"), QStringLiteral("另一个题库") },
        { QStringLiteral("Qtype"), QStringLiteral("单选题") },
        { QStringLiteral("QUESTION"), QStringLiteral("一加一等于几") },
        { QStringLiteral("answer"), QStringLiteral("B") },
        { QStringLiteral("nandu"), QStringLiteral("困难") },
        { QStringLiteral("why0"), QStringLiteral("算术") },
        { QStringLiteral("SA"), QStringLiteral("一") },
        { QStringLiteral("SB"), QStringLiteral("二") },
        { QStringLiteral("SC"), QVariant(QMetaType::fromType<QString>()) },
    };
}

void Form14Test::opensWithItsInitialState()
{
    const qint64 id = addRow(singleChoice());
    window(QString::number(id));
    QVERIFY(m_dialogs.dialogs().isEmpty());
    QCOMPARE(m_window->windowTitle(),
        QStringLiteral("编辑题目:sid:%1/本地库id:/顺序号id2:（题目序号）").arg(id));
    QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("当前数据库：→【本地库】"));
    // Form11's bank, not the question's own.
    QComboBox *bank = child<QComboBox>("Combo1");
    QCOMPARE(bank->currentText(), kBank);
    QCOMPARE(bank->count(), 0);
    QCOMPARE(text("timu"), QStringLiteral("一加一等于几"));
    QCOMPARE(child<QLineEdit>("answer")->text(), QStringLiteral("B"));
    QCOMPARE(child<QLineEdit>("nandu")->text(), QStringLiteral("困难"));
    QCOMPARE(text("why0"), QStringLiteral("算术"));
    QCOMPARE(text("SB"), QStringLiteral("二"));
    QCOMPARE(text("SC"), QString());
    QVERIFY(child<QCheckBox>("Check1")->isChecked());
    QVERIFY(!child<QCheckBox>("Check2")->isChecked());

    QCOMPARE(child<QPushButton>("Command1")->text(), QStringLiteral("保存编辑"));
    QCOMPARE(child<QCheckBox>("Check6")->text(), QStringLiteral("删题"));
    QVERIFY(!child<QCheckBox>("Check6")->isChecked());
    QCOMPARE(child<QLabel>("Label22")->text(), QStringLiteral("变上道"));
    QCOMPARE(child<QLabel>("Label24")->text(), QStringLiteral("画图板"));
    QCOMPARE(child<QLabel>("Label23")->text(), QStringLiteral("“如图A”"));
    QCOMPARE(
        child<QLabel>("Label16")->text(), QStringLiteral("选项F：    +  +  +   +     +   +  +  +"));
    for (const char *shown : { "SE", "SF", "EJPG1", "FJPG2", "f2jpg", "FJPG", "Label14", "Label17",
             "QJPG", "WJPG", "top1", "Label21", "Label4", "Label20" })
        QVERIFY2(child<QWidget>(shown)->isVisible(), shown);
    for (const char *absent : { "Combo3", "id2", "adder", "Command5", "Label25", "Label29",
             "Label30", "Label31", "Label32", "Label34", "Label35" })
        QVERIFY2(!m_window->findChild<QWidget *>(QLatin1String(absent)), absent);
    for (const char *hidden : { "Command2", "Command3", "Command4", "Check7" })
        QVERIFY2(!child<QWidget>(hidden)->isVisible(), hidden);
    for (const char *filled : { "timu", "SA", "SB", "answer", "nandu" })
        QCOMPARE(child<QWidget>(filled)->palette().color(QPalette::Base), kGreen);
    for (const char *empty : { "SC", "SF" })
        QCOMPARE(child<QWidget>(empty)->palette().color(QPalette::Base), kRed);
    QCOMPARE(m_variables.why0save, QStringLiteral("【案例分析题】"));
    QVERIFY(m_variables.senum >= 0 && m_variables.senum < 60);
}

void Form14Test::administratorButtons()
{
    m_run.adminlist = QStringLiteral("李四，张三");
    window(QString::number(addRow(singleChoice())));
    for (const char *name : { "Command2", "Command3", "Command4" }) {
        QVERIFY2(child<QPushButton>(name)->isVisible(), name);
        QVERIFY2(child<QPushButton>(name)->isEnabled(), name);
    }
    // The offscreen screen is smaller than the form: the window fits on it and the boxes scroll,
    // while the command row stays in sight without scrolling.
    QVERIFY(m_window->frameGeometry().height() <= m_window->screen()->availableGeometry().height());
    QVERIFY(child<QScrollArea>("formScroll")->verticalScrollBar()->isVisible());
    for (const char *name : { "Command1", "Command2", "Command3", "Command4" }) {
        QPushButton *button = child<QPushButton>(name);
        QVERIFY2(!child<QScrollArea>("formScroll")->isAncestorOf(button), name);
        QVERIFY2(button->visibleRegion() == QRegion(button->rect()), name);
    }
}

void Form14Test::loadingShowsTheTypeMessageFirst()
{
    QList<Field> fields = singleChoice();
    fields[1].value = QStringLiteral("填空题");
    const qint64 id = addRow(fields);
    m_dialogs.expectInform();
    window(QString::number(id));
    QVERIFY(m_dialogs.lastMessage().startsWith(QStringLiteral("填空题添加方式")));
    QVERIFY(child<QCheckBox>("Check4")->isChecked());
    QVERIFY(!child<QCheckBox>("Check1")->isChecked());
    // The stored texts win over what the reaction cleared.
    QCOMPARE(text("timu"), QStringLiteral("一加一等于几"));
    QCOMPARE(text("SA"), QStringLiteral("一"));
    QCOMPARE(child<QLineEdit>("answer")->text(), QStringLiteral("B"));
}

void Form14Test::unknownTypeKeepsTheDesignTick()
{
    QList<Field> fields = singleChoice();
    fields[1].value = QStringLiteral("论述题");
    window(QString::number(addRow(fields)));
    QVERIFY(child<QCheckBox>("Check1")->isChecked());
    QCOMPARE(text("timu"), QStringLiteral("一加一等于几"));
}

void Form14Test::missingRowKeepsTheDesignTexts()
{
    window(QStringLiteral("4711"));
    QVERIFY(m_dialogs.dialogs().isEmpty());
    QCOMPARE(text("timu"), QString());
    QCOMPARE(text("why0"), QStringLiteral("--\n"));
    QCOMPARE(child<QLineEdit>("nandu")->text(), QStringLiteral("普通"));
    QCOMPARE(child<QComboBox>("Combo1")->currentText(), kBank);
    QVERIFY(m_window->isVisible());
}

void Form14Test::storedPictureShowsAtItsOwnSize()
{
    QList<Field> fields = singleChoice();
    fields << Field { QStringLiteral("SF"), QStringLiteral("如右图18") }
           << Field { QStringLiteral("FJPG"), jpegBytes(120, 90, Qt::red) }
           << Field { QStringLiteral("AJPG"), jpegBytes(10, 10, Qt::blue) };
    const qint64 id = addRow(fields);
    window(QString::number(id));
    QLabel *picture = child<QLabel>("FJPG");
    QCOMPARE(picture->pixmap().size(), QSize(120, 90));
    QVERIFY(!picture->hasScaledContents());
    QCOMPARE(picture->size(), QSize(120, 90));
    QCOMPARE(fileBytes(m_home->filePath(QStringLiteral("sysimg/fjpg.jpg"))),
        row(id).bytes(QStringLiteral("FJPG")));
    // No marker in option A: the placeholder stays and no file is written.
    QVERIFY(child<QLabel>("AJPG")->hasScaledContents());
    QVERIFY(!QFile::exists(m_home->filePath(QStringLiteral("sysimg/ajpg.jpg"))));
    // The flags stay unticked: a save stores no picture unless one is picked again.
    QVERIFY(!child<QCheckBox>("FJPG1")->isChecked());
    QVERIFY(child<QLineEdit>("FJPG2")->text().isEmpty());
}

void Form14Test::serverTickBoxOnlyForATwin()
{
    QList<Field> fields = singleChoice();
    fields << Field { QStringLiteral("sid"), QStringLiteral("5") };
    window(QString::number(addRow(fields)));
    QCheckBox *server = child<QCheckBox>("Check7");
    QVERIFY(server->isVisible());
    QCOMPARE(server->text(), QStringLiteral("同时修改服务器"));
    QVERIFY(!server->isChecked());
}

void Form14Test::typeBoxesKeepOptionsAndAnswer()
{
    window(QString::number(addRow(singleChoice())));
    QTest::mouseClick(child<QCheckBox>("Check2"), Qt::LeftButton);
    QVERIFY(!child<QCheckBox>("Check1")->isChecked());
    QCOMPARE(text("SA"), QStringLiteral("一"));
    QCOMPARE(child<QLineEdit>("nandu")->text(), QStringLiteral("普通"));

    child<QCheckBox>("AJPG1")->setChecked(true);
    QTest::mouseClick(child<QCheckBox>("Check3"), Qt::LeftButton);
    QCOMPARE(text("SA"), QStringLiteral("正确"));
    QCOMPARE(text("SB"), QStringLiteral("错误"));
    QCOMPARE(text("timu"), QString());
    QCOMPARE(child<QLineEdit>("answer")->text(), QStringLiteral("B"));
    QVERIFY(!child<QCheckBox>("AJPG1")->isChecked());

    m_dialogs.expectInform();
    QTest::mouseClick(child<QCheckBox>("Check5"), Qt::LeftButton);
    QVERIFY(m_dialogs.lastMessage().startsWith(QStringLiteral("应用题添加方式")));
    QCOMPARE(child<QLineEdit>("answer")->text(), QStringLiteral("B")); // no "任意"

    // Unticking the ticked box changes nothing else.
    child<QPlainTextEdit>("SA")->setPlainText(QStringLiteral("留着"));
    QTest::mouseClick(child<QCheckBox>("Check5"), Qt::LeftButton);
    QCOMPARE(m_window->tickedType(), QuestionType::None);
    QCOMPARE(text("SA"), QStringLiteral("留着"));
}

void Form14Test::commandsOfTheEditWindow()
{
    window(QString::number(addRow(singleChoice())));
    // The question flag appends its marker instead of replacing the question.
    QTest::mouseClick(child<QCheckBox>("timu1"), Qt::LeftButton);
    QVERIFY(text("timu").startsWith(QStringLiteral("一加一等于几【题目如图")));
    QVERIFY(text("timu").endsWith(QStringLiteral("】")));
    // Option flags count on from the window's own senum.
    m_variables.senum = 17;
    QTest::mouseClick(child<QCheckBox>("BJPG1"), Qt::LeftButton);
    QCOMPARE(text("SB"), QStringLiteral("如右图18"));
    // “如图A” fills at once, without asking.
    QTest::mouseClick(child<QLabel>("Label23"), Qt::LeftButton);
    QCOMPARE(text("SD"), QStringLiteral("如图D"));
    // Double-clicks on answer and why0 do nothing here.
    QGuiApplication::clipboard()->setText(QStringLiteral("剪贴板"));
    QTest::mouseDClick(child<QPlainTextEdit>("why0")->viewport(), Qt::LeftButton);
    QCOMPARE(text("why0"), QStringLiteral("算术"));
    m_dialogs.expectInform();
    QTest::mouseClick(child<QCheckBox>("Check4"), Qt::LeftButton);
    child<QLineEdit>("answer")->setText(QStringLiteral("C"));
    QTest::mouseDClick(child<QLineEdit>("answer"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>("answer")->text(), QStringLiteral("C")); // no "任意"
}

void Form14Test::saveClosesAndAReopenRemembers()
{
    const qint64 id = addRow(singleChoice());
    window(QString::number(id));
    child<QPlainTextEdit>("timu")->setPlainText(QStringLiteral("一加一\n等于几？"));
    child<QLineEdit>("answer")->setText(QStringLiteral("a"));
    child<QPlainTextEdit>("SC")->setPlainText(QStringLiteral("三"));
    child<QPlainTextEdit>("why0")->setPlainText(QStringLiteral("新的解析"));
    QTest::mouseClick(child<QLabel>("Label8"), Qt::LeftButton); // marks B red, answer B
    m_dialogs.expectInform();
    QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
    // The typed line break is a CR LF, as on the editors' systems: two blanks.
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("成功保存题目【一加一  等于几？】"));
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
    QVERIFY(!m_window->isVisible());
    const Row saved = row(id);
    QCOMPARE(saved.text(QStringLiteral("QUESTION")), QStringLiteral("一加一  等于几？"));
    QCOMPARE(saved.text(QStringLiteral("answer")), QStringLiteral("B"));
    QCOMPARE(saved.text(QStringLiteral("SC")), QStringLiteral("三"));

    // Reopened: the stored correction, and 变上道 brings back the texts of the save.
    window(QString::number(id));
    QCOMPARE(text("timu"), QStringLiteral("一加一  等于几？"));
    QCOMPARE(child<QLineEdit>("answer")->text(), QStringLiteral("B"));
    QCOMPARE(child<QLabel>("Label8")->palette().color(QPalette::WindowText),
        QGuiApplication::palette().color(QPalette::WindowText));
    for (const char *box : { "timu", "SA", "SC", "why0" })
        child<QPlainTextEdit>(box)->clear();
    m_dialogs.expectYesNo(false);
    QTest::mouseClick(child<QLabel>("Label22"), Qt::LeftButton);
    QCOMPARE(text("timu"), QString());
    m_dialogs.expectYesNo(true);
    QTest::mouseClick(child<QLabel>("Label22"), Qt::LeftButton);
    QCOMPARE(text("timu"), QStringLiteral("一加一  等于几？"));
    QCOMPARE(text("SA"), QStringLiteral("一"));
    QCOMPARE(text("SC"), QStringLiteral("三"));
    QCOMPARE(text("why0"), QStringLiteral("新的解析"));
}

void Form14Test::vanishedRowKeepsTheWindowOpen()
{
    const qint64 id = addRow(singleChoice());
    window(QString::number(id));
    {
        Result<Connection> local = m_home->openLocal();
        QVERIFY(local.ok());
        QVERIFY(execute(*local, QStringLiteral("DELETE FROM timu")).ok());
    }
    child<QPlainTextEdit>("timu")->setPlainText(QStringLiteral("改过的题"));
    m_dialogs.expectInform();
    QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
    QVERIFY(!m_dialogs.lastMessage().contains(QStringLiteral("成功")));
    QVERIFY(m_window->isVisible());
    QVERIFY(child<QPushButton>("Command1")->isEnabled());
    QCOMPARE(text("timu"), QStringLiteral("改过的题"));
    QVERIFY(m_variables.timubak.isEmpty());
}

void Form14Test::maintenanceButtonsWorkLocally()
{
    m_run.adminlist = QStringLiteral("张三");
    {
        Result<Connection> local = m_home->openLocal();
        QVERIFY(local.ok());
        QVERIFY(addQuestions(*local,
            { { kBank, QStringLiteral("单选题"), 5 }, { kBank, QStringLiteral("单选题"), 9 },
                { QStringLiteral("别的库"), QStringLiteral("单选题"), 3 } }));
    }
    window(QStringLiteral("1"));
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QTest::mouseClick(child<QPushButton>("Command4"), Qt::LeftButton);
    QVERIFY(child<QPushButton>("Command1")->isEnabled());
    QVERIFY(child<QPushButton>("Command2")->isEnabled());
    Result<Connection> local = m_home->openLocal();
    QVERIFY(local.ok());
    const Result<QList<Row>> numbers = selectRows(
        *local, QStringLiteral("SELECT id2 FROM timu WHERE mantype = ? ORDER BY id"), { kBank });
    QVERIFY(numbers.ok());
    QCOMPARE(numbers->size(), 2);
    QCOMPARE(numbers->at(1).integer(QStringLiteral("id2")), 2);

    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    const Result<QVariant> left = selectValue(
        *local, QStringLiteral("SELECT count(*) FROM timu WHERE mantype = ?"), { kBank });
    QVERIFY(left.ok());
    QCOMPARE(left->toInt(), 0);
}

void Form14Test::roundTripThroughTheRealWindows()
{
    m_settings.websiteUrl = QStringLiteral("http://127.0.0.1:9");
    {
        Result<Connection> local = m_home->openLocal();
        QVERIFY(local.ok());
        QVERIFY(addBanks(*local, { kBank }));
        QVERIFY(m_home->createServer(kTypedServer).ok());
    }
    Form11 form11(m_settings, m_run, &m_dialogs);
    form11.show();
    const auto form11Child
        = [&form11](const char *name) { return requiredChild<QWidget>(&form11, name); };
    static_cast<QComboBox *>(form11Child("Combo1"))->setCurrentText(kBank);
    static_cast<QComboBox *>(form11Child("Combo3"))->setCurrentText(kTypedServer);
    static_cast<QPlainTextEdit *>(form11Child("timu"))->setPlainText(QStringLiteral("错字的题"));
    static_cast<QPlainTextEdit *>(form11Child("SA"))->setPlainText(QStringLiteral("甲"));
    static_cast<QPlainTextEdit *>(form11Child("SB"))->setPlainText(QStringLiteral("乙"));
    static_cast<QLineEdit *>(form11Child("answer"))->setText(QStringLiteral("A"));
    m_dialogs.expectInform();
    QTest::mouseClick(static_cast<QPushButton *>(form11Child("Command1")), Qt::LeftButton);
    QVERIFY(!form11.sid().isEmpty());

    const QString newPicture = m_home->filePath(QStringLiteral("new.jpg"));
    const QByteArray pictureBytes = jpegBytes(40, 30, Qt::darkGreen);
    QVERIFY(writeFile(newPicture, pictureBytes));
    QLabel *editLabel = static_cast<QLabel *>(form11Child("Label24"));

    // The first opening: correct text and answer, give option A a picture, save.
    bool edited = false;
    QTimer::singleShot(0, this, [&] {
        auto *edit = qobject_cast<Form14 *>(QApplication::activeModalWidget());
        QVERIFY(edit);
        requiredChild<QPlainTextEdit>(edit, "timu")->setPlainText(QStringLiteral("改好的题"));
        requiredChild<QLineEdit>(edit, "answer")->setText(QStringLiteral("B"));
        QTest::mouseClick(requiredChild<QCheckBox>(edit, "AJPG1"), Qt::LeftButton);
        requiredChild<QLineEdit>(edit, "AJPG2")->setText(newPicture);
        m_dialogs.expectInform();
        QTest::mouseClick(requiredChild<QPushButton>(edit, "Command1"), Qt::LeftButton);
        edited = true;
    });
    QTest::mouseClick(editLabel, Qt::LeftButton);
    QVERIFY(edited);
    QVERIFY(m_dialogs.lastMessage().startsWith(QStringLiteral("成功保存题目【改好的题】")));

    // The second opening shows the correction and the new picture from the stored bytes.
    QString reopenedText;
    QString reopenedAnswer;
    QSize reopenedPicture;
    QTimer::singleShot(0, this, [&] {
        auto *edit = qobject_cast<Form14 *>(QApplication::activeModalWidget());
        QVERIFY(edit);
        reopenedText = requiredChild<QPlainTextEdit>(edit, "timu")->toPlainText();
        reopenedAnswer = requiredChild<QLineEdit>(edit, "answer")->text();
        reopenedPicture = requiredChild<QLabel>(edit, "AJPG")->pixmap().size();
        edit->close();
    });
    QTest::mouseClick(editLabel, Qt::LeftButton);
    QCOMPARE(reopenedText, QStringLiteral("改好的题"));
    QCOMPARE(reopenedAnswer, QStringLiteral("B"));
    QCOMPARE(reopenedPicture, QSize(40, 30));
    const Row stored = row(form11.sid().toLongLong());
    QCOMPARE(stored.bytes(QStringLiteral("AJPG")), pictureBytes);
    QCOMPARE(fileBytes(m_home->filePath(QStringLiteral("sysimg/ajpg.jpg"))), pictureBytes);
    QVERIFY(m_dialogs.allAnswered());
}

// Submit to one server, switch the server box to another whose row of the same id is another
// editor's question, then correct the question with 同时修改服务器 ticked.
void Form14Test::serverCorrectionGoesWhereTheQuestionWasStored()
{
    m_settings.websiteUrl = QStringLiteral("http://127.0.0.1:9");
    const QString backup = QStringLiteral("127.0.0.1,5004");
    Result<Connection> mainServer = m_home->createServer(kTypedServer);
    Result<Connection> backupServer = m_home->createServer(backup);
    QVERIFY(mainServer.ok() && backupServer.ok());
    const QList<Field> others = { { QStringLiteral("mantype"), QStringLiteral("政治") },
        { QStringLiteral("QUESTION"), QStringLiteral("李四的题") },
        { QStringLiteral("answer"), QStringLiteral("C") },
        { QStringLiteral("SB"), QStringLiteral("李四的B") },
        { QStringLiteral("adder"), QStringLiteral("李四") } };
    QVERIFY(insertRow(*backupServer, QStringLiteral("timu"), others).ok());
    {
        Result<Connection> local = m_home->openLocal();
        QVERIFY(local.ok() && addBanks(*local, { kBank }));
    }
    Form11 form11(m_settings, m_run, &m_dialogs);
    form11.show();
    const auto form11Child
        = [&form11](const char *name) { return requiredChild<QWidget>(&form11, name); };
    auto *serverBox = static_cast<QComboBox *>(form11Child("Combo3"));
    static_cast<QComboBox *>(form11Child("Combo1"))->setCurrentText(kBank);
    serverBox->setCurrentText(kTypedServer);
    static_cast<QLineEdit *>(form11Child("adder"))->setText(QStringLiteral("张三"));
    static_cast<QPlainTextEdit *>(form11Child("timu"))->setPlainText(QStringLiteral("我的题"));
    static_cast<QPlainTextEdit *>(form11Child("SA"))->setPlainText(QStringLiteral("甲"));
    static_cast<QPlainTextEdit *>(form11Child("SB"))->setPlainText(QStringLiteral("乙"));
    static_cast<QLineEdit *>(form11Child("answer"))->setText(QStringLiteral("A"));
    auto *submit = static_cast<QPushButton *>(form11Child("Command1"));
    m_dialogs.expectInform();
    QTest::mouseClick(submit, Qt::LeftButton);
    const Result<QVariant> twin = selectValue(*mainServer,
        QStringLiteral("SELECT id FROM timu WHERE adder = ?"), { QStringLiteral("张三") });
    QVERIFY(twin.ok() && twin->isValid());
    QCOMPARE(twin->toLongLong(), 1); // the backup's row 1 is 李四's

    serverBox->setCurrentText(backup);
    m_dialogs.expectInform();
    QTest::mouseClick(submit, Qt::LeftButton);
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("【错误】题目不能为空"));

    const auto correctOptionB = [&](const QString &optionB) {
        QTimer::singleShot(0, this, [&, optionB] {
            auto *edit = qobject_cast<Form14 *>(QApplication::activeModalWidget());
            QVERIFY(edit);
            requiredChild<QPlainTextEdit>(edit, "SB")->setPlainText(optionB);
            requiredChild<QCheckBox>(edit, "Check7")->setChecked(true);
            m_dialogs.expectInform();
            QTest::mouseClick(requiredChild<QPushButton>(edit, "Command1"), Qt::LeftButton);
            if (edit->isVisible())
                edit->close();
        });
        QTest::mouseClick(static_cast<QLabel *>(form11Child("Label24")), Qt::LeftButton);
    };
    correctOptionB(QStringLiteral("改过的乙"));
    QVERIFY2(m_dialogs.lastMessage().endsWith(QStringLiteral("【本地库】和【服务器】都已修改。")),
        qPrintable(m_dialogs.lastMessage()));
    QCOMPARE(questionsInIdOrder(*mainServer).value(0).text("SB"), QStringLiteral("改过的乙"));
    const Row untouched = questionsInIdOrder(*backupServer).value(0);
    QCOMPARE(untouched.text("QUESTION"), QStringLiteral("李四的题"));
    QCOMPARE(untouched.text("SB"), QStringLiteral("李四的B"));

    // The main server's row has become another editor's question since: refused, nothing saved.
    QVERIFY(updateRows(*mainServer, QStringLiteral("timu"), others, QStringLiteral("id = 1")).ok());
    correctOptionB(QStringLiteral("又改的乙"));
    QVERIFY2(m_dialogs.lastMessage().contains(QStringLiteral("不是这道题")),
        qPrintable(m_dialogs.lastMessage()));
    QCOMPARE(questionsInIdOrder(*mainServer).value(0).text("SB"), QStringLiteral("李四的B"));
    QCOMPARE(row(form11.sid().toLongLong()).text(QStringLiteral("SB")), QStringLiteral("改过的乙"));
}

QTEST_MAIN(Form14Test)
#include "tst_form14.moc"
