#include "data/query.h"
#include "data/row_batches.h"
#include "data/settings.h"
#include "question_values.h"
#include "required_child.h"
#include "signin/run_variables.h"
#include "site_process.h"
#include "sqlite_home_fixture.h"
#include "support/scripted_interaction.h"
#include "sync/list_sync.h"
#include "sync/question_sync.h"
#include "sync/user_sync.h"
#include "windows/form19.h"
#include "windows/sync_window_opening.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The demo's two stand-in servers.
const QString kMain = QStringLiteral("127.0.0.1,25159");
const QString kBackup = QStringLiteral("127.0.0.1,18768");
const QString kKeyidConstant = QStringLiteral("5173");

qint64 rows(Connection &db, const QString &table)
{
    const Result<QVariant> count
        = selectValue(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    return count ? count->toLongLong() : -1;
}

bool addUsers(Connection &db, int count)
{
    QList<QVariantList> users;
    for (int i = 0; i < count; ++i) {
        QVariantList values;
        for (const QString &column : kUserColumns)
            values << (column == QLatin1String("stime")
                    ? QVariant(QStringLiteral("2026-12-01 10:00:00"))
                    : QVariant(QStringLiteral("用户%1").arg(i)));
        users << values;
    }
    return insertRowBatches(db, QStringLiteral("users"), kUserColumns, users).ok();
}

} // namespace

class Form19Test : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void openingNeedsAnExactAdministratorName_data();
    void openingNeedsAnExactAdministratorName();
    void opensWithTheDescribedControls();
    void previewThenEveryPassBetweenTheDemoServers();
    void limitThatIsNoNumberCopiesNothing();
    void emptyAddressIsReported();
    void cancelStopsBetweenBatches();
    void enterInAnAddressBoxRunsNothingAndTypedAddressesStay();
    void failedPassWarnsAndLeavesTheBarShort();

private:
    Form19 &window();
    template <typename T> T *child(const char *name)
    {
        return requiredChild<T>(m_window.get(), name);
    }
    void click(const char *button) { child<QPushButton>(button)->click(); }

    std::unique_ptr<SqliteHome> m_home;
    Settings m_settings;
    RunVariables m_run;
    ScriptedInteraction m_dialogs;
    std::unique_ptr<Form19> m_window;
    std::optional<Connection> m_left;
    std::optional<Connection> m_right;
};

void Form19Test::init()
{
    m_window.reset();
    m_left.reset();
    m_right.reset();
    m_home = std::make_unique<SqliteHome>();
    // As the demo sets it: the window lists both stand-in servers.
    m_home->writeIni(QStringLiteral("[servers]\nbackup_host=127.0.0.1\nsync_port1=25159\n"
                                    "sync_port2=18768\n[website]\nkeyid_constant=%1\n")
                         .arg(kKeyidConstant));
    m_settings = m_home->settings();
    m_run = initialRunVariables(m_settings);
    m_run.ser1 = kMain;
    m_run.username = QStringLiteral("演示编辑");
    m_run.adminlist = QStringLiteral("演示编辑|校对员");
    m_dialogs = ScriptedInteraction();
    Result<Connection> left = m_home->createServer(kMain);
    Result<Connection> right = m_home->createServer(kBackup);
    QVERIFY(left && right);
    m_left.emplace(std::move(left).value());
    m_right.emplace(std::move(right).value());
}

Form19 &Form19Test::window()
{
    if (!m_window) {
        m_window = std::make_unique<Form19>(m_settings, m_run, &m_dialogs);
        m_window->show();
    }
    return *m_window;
}

void Form19Test::openingNeedsAnExactAdministratorName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opens");
    QTest::newRow("listed") << "校对员" << true;
    QTest::newRow("prefix of a listed name") << "演示" << false;
    QTest::newRow("listed name inside a longer one") << "演示编辑员" << false;
    QTest::newRow("empty") << "" << false;
}

void Form19Test::openingNeedsAnExactAdministratorName()
{
    QFETCH(QString, name);
    QFETCH(bool, opens);
    m_run.username = name;
    QString shownTitle;
    QString shownLeft;
    QWidget parent;
    // Tied to parent, so a timer that found no window dies with the test.
    QTimer::singleShot(0, &parent, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            shownTitle = modal->windowTitle();
            shownLeft = requiredChild<QComboBox>(modal, "Combo1")->currentText();
            modal->close();
        }
    });
    if (!opens)
        m_dialogs.expectInform();
    openSyncWindow(&parent, m_settings, m_run, m_dialogs, &m_dialogs);
    QVERIFY(m_dialogs.allAnswered());
    if (opens) {
        QCOMPARE(shownTitle, QStringLiteral("服务器之间同步数据"));
        QCOMPARE(shownLeft, kMain);
    } else {
        QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("权限不够"));
        QCOMPARE(shownTitle, QString());
    }
}

void Form19Test::opensWithTheDescribedControls()
{
    Form19 &w = window();
    QCOMPARE(w.windowTitle(), QStringLiteral("服务器之间同步数据"));
    QVERIFY(w.isModal());
    const QStringList listed { kMain, kBackup, QStringLiteral("127.0.0.1,1433") };
    for (const char *name : { "Combo1", "Combo2" }) {
        QComboBox *box = child<QComboBox>(name);
        QVERIFY(box->isEditable());
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        QCOMPARE(items, listed);
    }
    QCOMPARE(child<QComboBox>("Combo1")->currentText(), kMain);
    QCOMPARE(child<QComboBox>("Combo2")->currentText(), QString());
    const QList<std::pair<const char *, QString>> captions {
        { "Command1", QStringLiteral("用户数据左右同步 数据齐全") },
        { "Command2", QStringLiteral("→向右同步题库列表") },
        { "Command3", QStringLiteral("←向左同步题库列表") },
        { "Command4", QStringLiteral("→向右同步全部题目") },
        { "Command5", QStringLiteral("←向左同步全部题目") },
        { "Command6", QStringLiteral("←向左同步购买题库列表") },
        { "Command7", QStringLiteral("→向右同步购买题库列表") },
        { "Command8", QStringLiteral("→向右同步题目题库名称") },
        { "Command9", QStringLiteral("左边服务器统计题库及题型数量发到网站") },
    };
    for (const auto &[name, text] : captions)
        QCOMPARE(child<QPushButton>(name)->text(), text);
    QCOMPARE(
        child<QCheckBox>("Check1")->text(), QStringLiteral("碰到有相同的题目10道以上自动停止"));
    QCOMPARE(child<QLineEdit>("Text1")->text(), QStringLiteral("100"));
    QCOMPARE(child<QPlainTextEdit>("Text2")->toPlainText(), QString());
    QCOMPARE(child<QCheckBox>("previewBox")->text(), QStringLiteral("仅预览"));
    QVERIFY(!child<QPushButton>("cancelButton")->isEnabled());
}

void Form19Test::previewThenEveryPassBetweenTheDemoServers()
{
    QVERIFY(addUsers(*m_left, 1));
    QVERIFY(insertRowBatches(*m_left, QStringLiteral("alltype"), bankListPass(true).columns,
        { { QStringLiteral("演示编辑"), QStringLiteral("初中物理"),
            QStringLiteral("2026-11-02 09:00:00"), QStringLiteral("quelvo"), 0, QStringLiteral("1"),
            0, 1 } }));
    QVERIFY(insertRowBatches(*m_left, QStringLiteral("buylist"), purchaseListPass(true).columns,
        { { QStringLiteral("用户0"), QStringLiteral("初中物理"),
            QStringLiteral("2026-11-02 09:00:00"), 1, QStringLiteral("p"),
            QStringLiteral("0") } }));
    QVERIFY(insertRowBatches(*m_left, QStringLiteral("timu"), kQuestionColumns,
        { questionValues(
              QStringLiteral("初中物理"), QStringLiteral("光速是多少？"), QStringLiteral("单选题")),
            questionValues(QStringLiteral("初中物理"), QStringLiteral("声速是多少？"),
                QStringLiteral("单选题")) }));
    window();
    child<QComboBox>("Combo2")->setCurrentText(kBackup);

    // A preview counts every pass and writes nothing.
    child<QCheckBox>("previewBox")->setChecked(true);
    for (const char *command : { "Command1", "Command2", "Command7", "Command4", "Command8" })
        click(command);
    QVERIFY(m_dialogs.dialogs().isEmpty());
    for (const char *table : { "users", "alltype", "buylist", "timu" })
        QCOMPARE(rows(*m_right, QLatin1String(table)), 0);
    QCOMPARE(child<QPlainTextEdit>("Text2")->toPlainText(),
        QStringLiteral(
            "仅预览：同步用户，向右创建新用户 1，向左创建新用户 0，向右覆盖数据 0，向左覆盖数据 0\n"
            "仅预览：向右同步题库列表，比对 1 行，将创建 1 行\n"
            "仅预览：向右同步购买题库列表，比对 1 行，将创建 1 行\n"
            "仅预览：向右同步题目，比对 2 道题，将创建新题目 2 道\n"
            "仅预览：向右同步题目题库名称，搜索 2 道题，将改正题库名称 0 道"));
    QCOMPARE(m_dialogs.lastCaption(),
        QStringLiteral("预览完成（没有写入任何数据）：向右同步题目题库名称，搜索 2 "
                       "道题，将改正题库名称 0 道"));

    child<QCheckBox>("previewBox")->setChecked(false);
    m_dialogs.expectInform(2);
    click("Command1");
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("同步成功，共创建新用户:1 共覆盖数据:0"));
    click("Command2");
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("向右同步成功，共创建新题库:1(题目记得同步)"));
    click("Command7");
    QCOMPARE(m_dialogs.lastCaption(), QStringLiteral("向右同步成功，共创建新购买题库记录:1"));
    click("Command4");
    QCOMPARE(m_dialogs.lastCaption(), QStringLiteral("向右同步成功，共创建新题目:2(全部题库)"));
    click("Command5");
    QCOMPARE(m_dialogs.lastCaption(), QStringLiteral("向左同步成功，共创建新题目:0(全部题库)"));
    click("Command8");
    QCOMPARE(
        m_dialogs.lastCaption(), QStringLiteral("向右同步题目题库名称成功，共搜索:2(全部题库)"));
    QVERIFY(m_dialogs.allAnswered());
    for (const char *table : { "users", "alltype", "buylist" })
        QCOMPARE(rows(*m_right, QLatin1String(table)), 1);
    QCOMPARE(rows(*m_right, QStringLiteral("timu")), 2);

    // The statistics of the left server go to the website, its replies into Text2.
    QTemporaryDir siteDir;
    const QString ini = siteDir.filePath(QStringLiteral("site.ini"));
    QVERIFY(writeTextFile(ini,
        QStringLiteral("[database]\ntemplate=sqlite:{home}/none.sqlite\n[records]\nfile=%1\n"
                       "[keyid]\nconstant=%2\n")
            .arg(siteDir.filePath(QStringLiteral("records.jsonl")), kKeyidConstant)));
    SiteProcess site;
    QVERIFY2(site.start(ini), qPrintable(site.error()));
    m_settings.websiteUrl = site.baseUrl();
    m_dialogs.expectInform();
    click("Command9");
    QCOMPARE(
        m_dialogs.lastMessage(), QStringLiteral("已把左边服务器题库题型统计数据发送1条到网站"));
    QCOMPARE(child<QPlainTextEdit>("Text2")->toPlainText(),
        QStringLiteral(
            "\n\n□发送数据:↓↓↓\n|初中物理,2,0,0,0,0\n△服务器返回结果:\n已收到1个题库的统计数据。"));
}

void Form19Test::limitThatIsNoNumberCopiesNothing()
{
    QVERIFY(insertRowBatches(*m_left, QStringLiteral("timu"), kQuestionColumns,
        { questionValues(QStringLiteral("初中物理"), QStringLiteral("光速是多少？"),
            QStringLiteral("单选题")) }));
    window();
    child<QComboBox>("Combo2")->setCurrentText(kBackup);
    child<QLineEdit>("Text1")->setText(QStringLiteral("abc"));
    m_dialogs.expectInform(3);
    for (const char *command : { "Command4", "Command5", "Command8" })
        click(command);
    QCOMPARE(m_dialogs.lastMessage(), duplicateLimitMessage(QStringLiteral("abc")));
    QCOMPARE(rows(*m_right, QStringLiteral("timu")), 0);
}

void Form19Test::emptyAddressIsReported()
{
    window();
    m_dialogs.expectInform();
    click("Command1");
    QVERIFY2(m_dialogs.lastMessage().startsWith(QStringLiteral("右边的服务器地址是空的")),
        qPrintable(m_dialogs.lastMessage()));
}

void Form19Test::cancelStopsBetweenBatches()
{
    QVERIFY(addUsers(*m_left, kBatchRows * 2 + 3));
    window();
    child<QComboBox>("Combo2")->setCurrentText(kBackup);
    // Pressed while the first batch is shown: the pass stops there.
    QTimer::singleShot(0, m_window.get(), [this] { click("cancelButton"); });
    m_dialogs.expectInform();
    click("Command1");
    QVERIFY2(m_dialogs.lastMessage().startsWith(
                 QStringLiteral("已取消同步用户，到此为止共创建新用户:%1").arg(kBatchRows)),
        qPrintable(m_dialogs.lastMessage()));
    QCOMPARE(rows(*m_right, QStringLiteral("users")), kBatchRows);
    QVERIFY(child<QPushButton>("Command1")->isEnabled());
    QVERIFY(!child<QPushButton>("cancelButton")->isEnabled());
    // The bar shows how far it got, not a finished pass; each write said it was waiting first.
    const QProgressBar *bar = child<QProgressBar>("progressBar");
    QVERIFY2(bar->value() > 0 && bar->value() < bar->maximum(), qPrintable(bar->text()));
    QVERIFY(m_dialogs.captions().contains(
        QStringLiteral("0/500)正在向右同步用户创建新用户.. - 正在写入，等待服务器答复...")));
}

void Form19Test::enterInAnAddressBoxRunsNothingAndTypedAddressesStay()
{
    QVERIFY(addUsers(*m_left, 2));
    window();
    for (QPushButton *button : m_window->findChildren<QPushButton *>())
        QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));
    QComboBox *right = child<QComboBox>("Combo2");
    right->setFocus();
    // A prefix of a listed address stays as typed.
    QTest::keyClicks(right->lineEdit(), QStringLiteral("127.0.0.1,1"));
    QCOMPARE(right->currentText(), QStringLiteral("127.0.0.1,1"));
    right->lineEdit()->setText(kBackup);
    for (QComboBox *box : { child<QComboBox>("Combo1"), right }) {
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        QTest::keyClick(box->lineEdit(), Qt::Key_Enter);
    }
    QVERIFY(m_dialogs.dialogs().isEmpty());
    QCOMPARE(rows(*m_right, QStringLiteral("users")), 0);
    QCOMPARE(right->currentText(), kBackup);
}

void Form19Test::failedPassWarnsAndLeavesTheBarShort()
{
    QVERIFY(addUsers(*m_left, 3));
    // A right server without the users table: the pass fails before its first count.
    QVERIFY(execute(*m_right, QStringLiteral("DROP TABLE users")));
    window();
    child<QComboBox>("Combo2")->setCurrentText(kBackup);
    m_dialogs.expectInform();
    click("Command1");
    QCOMPARE(m_dialogs.dialogs().size(), 1);
    QCOMPARE(m_dialogs.dialogs().at(0).icon, Interaction::Icon::Warning);
    QVERIFY2(m_dialogs.lastMessage().contains(QStringLiteral("users")),
        qPrintable(m_dialogs.lastMessage()));
    const QProgressBar *bar = child<QProgressBar>("progressBar");
    QVERIFY(bar->value() < bar->maximum());
}

QTEST_MAIN(Form19Test)
#include "tst_form19.moc"
