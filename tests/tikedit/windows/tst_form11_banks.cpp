#include "data/query.h"
#include "data/settings.h"
#include "database_rows.h"
#include "required_child.h"
#include "signin/run_variables.h"
#include "sqlite_home_fixture.h"
#include "support/scripted_interaction.h"
#include "windows/form11.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

const QString kBank = QStringLiteral("初中物理");
const QString kOtherBank = QStringLiteral("高中数学");
const QString kTypedServer = QStringLiteral("127.0.0.1,5003");
const QString kAdministrator = QStringLiteral("演示编辑");
const QColor kCountingColour(192, 192, 255);
const QColor kCountedColour(0, 0, 255);

struct DemoQuestion
{
    QString bank;
    QString type;
    int id2 = 0;
    QString answer;
};

[[nodiscard]] bool addDemoQuestions(Connection &db, const QList<DemoQuestion> &questions)
{
    for (const DemoQuestion &question : questions) {
        if (!insertRow(db, QStringLiteral("timu"),
                { { QStringLiteral("mantype"), question.bank },
                    { QStringLiteral("Qtype"), question.type },
                    { QStringLiteral("id2"), question.id2 },
                    { QStringLiteral("answer"), question.answer },
                    { QStringLiteral("QUESTION"), QStringLiteral("题%1").arg(question.id2) },
                    { QStringLiteral("why0"), QStringLiteral("--") } }))
            return false;
    }
    return true;
}

qint64 count(Connection &db, const QString &table, const QString &bank)
{
    const Result<QVariant> value = selectValue(
        db, QStringLiteral("SELECT count(*) FROM %1 WHERE mantype = ?").arg(table), { bank });
    return value ? value->toLongLong() : -1;
}

// "id2 answer" of the bank's questions of one type, in id order.
QStringList numbering(Connection &db, const QString &type)
{
    const Result<QList<Row>> rows = selectRows(db,
        QStringLiteral("SELECT id2, answer FROM timu WHERE mantype = ? AND Qtype = ? ORDER BY id"),
        { kBank, type });
    QStringList numbers;
    for (const Row &row : rows ? *rows : QList<Row>())
        numbers << QStringLiteral("%1 %2")
                       .arg(row.integer(QStringLiteral("id2")))
                       .arg(row.text(QStringLiteral("answer")));
    return numbers;
}

} // namespace

// The bank maintenance commands and the question count, driven through the add-question
// window on a bank like the demo's, with a SQLite stand-in server typed into the server box.
class Form11BanksTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void deleteCommands_data();
    void deleteCommands();
    void declinedDeletionKeepsTheServerChoice();
    void renumberReEnablesTheButtons();
    void countAsksTheWindowsServer();
    void countOfAnUnreachableServerReEnablesTheLabel();
    void localOnlySessionKeepsToTheLocalDatabase();

private:
    void openWindow();
    template <typename T> T *child(const char *name)
    {
        return requiredChild<T>(m_window.get(), name);
    }
    QColor labelColour()
    {
        QLabel *label = child<QLabel>("Label32");
        label->ensurePolished();
        return label->palette().color(QPalette::WindowText);
    }
    Connection &local() { return *m_local; }
    Connection &server() { return *m_server; }

    std::unique_ptr<SqliteHome> m_home;
    Settings m_settings;
    RunVariables m_run;
    ScriptedInteraction m_dialogs;
    std::optional<Connection> m_local;
    std::optional<Connection> m_server;
    std::unique_ptr<Form11> m_window;
};

void Form11BanksTest::init()
{
    m_home = std::make_unique<SqliteHome>();
    m_settings = m_home->settings();
    m_run = initialRunVariables(m_settings);
    m_run.username = kAdministrator;
    m_run.adminlist = QStringLiteral("演示编辑|校对员");
    m_run.online1 = 0;
    m_dialogs = ScriptedInteraction();
    Result<Connection> local = m_home->openLocal();
    Result<Connection> server = m_home->createServer(kTypedServer);
    QVERIFY(local.ok() && server.ok());
    m_local.emplace(std::move(local).value());
    m_server.emplace(std::move(server).value());
    // The server got a third question and an answer typed in lower case since the last
    // renumbering; the local database has the first two.
    QVERIFY(addBanks(this->server(), { kBank, kOtherBank }));
    QVERIFY(addDemoQuestions(this->server(),
        { { kBank, QStringLiteral("单选题"), 1, QStringLiteral("B") },
            { kBank, QStringLiteral("单选题"), 4, QStringLiteral("a") },
            { kBank, QStringLiteral("多选题"), 1, QStringLiteral("ca") },
            { kOtherBank, QStringLiteral("判断题"), 1, QStringLiteral("A") } }));
    QVERIFY(addBanks(this->local(), { kBank, kOtherBank }));
    QVERIFY(addDemoQuestions(this->local(),
        { { kBank, QStringLiteral("单选题"), 1, QStringLiteral("B") },
            { kBank, QStringLiteral("单选题"), 2, QStringLiteral("A") },
            { kOtherBank, QStringLiteral("判断题"), 1, QStringLiteral("A") } }));
}

void Form11BanksTest::cleanup()
{
    m_window.reset();
    m_server.reset();
    m_local.reset();
    m_home.reset();
    QVERIFY(m_dialogs.allAnswered());
}

// The bank chosen and the stand-in server typed into the server box.
void Form11BanksTest::openWindow()
{
    m_window = std::make_unique<Form11>(m_settings, m_run, &m_dialogs);
    m_window->show();
    child<QComboBox>("Combo1")->setCurrentText(kBank);
    child<QComboBox>("Combo3")->setCurrentText(kTypedServer);
}

void Form11BanksTest::deleteCommands_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("result");
    QTest::addColumn<qint64>("bankRowsLeft");
    QTest::newRow("bank and questions")
        << QStringLiteral("Command2")
        << QStringLiteral("确定要删除题库【初中物理】吗？\n将删除：【本地库】题目2道、题库1个；"
                          "【服务器】题目3道、题库1个")
        << QStringLiteral("题库【初中物理】及所有题目删除成功，共3") << qint64(0);
    QTest::newRow("questions only")
        << QStringLiteral("Command3")
        << QStringLiteral("确定要删除题库【初中物理】的所有题目吗？\n将删除：【本地库】题目2道；【"
                          "服务器】题目3道")
        << QStringLiteral("题库【初中物理】所有题目删除成功，共3") << qint64(1);
}

void Form11BanksTest::deleteCommands()
{
    QFETCH(QString, button);
    openWindow();
    QVERIFY(m_window->variables().download != kTypedServer);
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QTest::mouseClick(child<QPushButton>(qPrintable(button)), Qt::LeftButton);

    QFETCH(QString, question);
    QCOMPARE(m_dialogs.dialogs().first().text, question);
    QFETCH(QString, result);
    QCOMPARE(m_dialogs.lastMessage(), result);
    QCOMPARE(m_dialogs.lastCaption(), result);
    QFETCH(qint64, bankRowsLeft);
    for (Connection *db : { &local(), &server() }) {
        QCOMPARE(count(*db, QStringLiteral("timu"), kBank), 0);
        QCOMPARE(count(*db, QStringLiteral("alltype"), kBank), bankRowsLeft);
        QCOMPARE(count(*db, QStringLiteral("timu"), kOtherBank), 1);
    }
    // The count afterwards asks the server just changed; the bank stays in the box.
    QCOMPARE(m_window->variables().download, kTypedServer);
    QCOMPARE(child<QComboBox>("Combo1")->currentText(), kBank);
    for (const char *name : { "Command1", "Command2", "Command3", "Command4" })
        QVERIFY2(child<QPushButton>(name)->isEnabled(), name);
}

void Form11BanksTest::declinedDeletionKeepsTheServerChoice()
{
    openWindow();
    const QString before = m_window->variables().download;
    m_dialogs.expectYesNo(false);
    QTest::mouseClick(child<QPushButton>("Command2"), Qt::LeftButton);
    QCOMPARE(m_window->variables().download, before);
    QCOMPARE(count(server(), QStringLiteral("timu"), kBank), 3);

    // The prompt left in the box is no bank: nothing is asked, the server choice stays.
    child<QComboBox>("Combo1")->setCurrentText(QStringLiteral("请您选择题库"));
    m_dialogs.expectInform();
    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("请先选择题库！"));
    QCOMPARE(m_window->variables().download, before);
}

void Form11BanksTest::renumberReEnablesTheButtons()
{
    openWindow();
    // As a submit that never got its buttons back would leave them.
    for (const char *name : { "Command1", "Command2" })
        child<QPushButton>(name)->setEnabled(false);
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QTest::mouseClick(child<QPushButton>("Command4"), Qt::LeftButton);
    QCOMPARE(m_dialogs.dialogs().first().title, QStringLiteral("是否重置ID2"));
    QCOMPARE(m_dialogs.dialogs().first().text,
        QStringLiteral("您确定要重置题目序号(ID2)吗？【服务器】导入后必须运行一下，但是执行很慢，"
                       "题越多越慢...\n将重置：【服务器】题目3道，序号变动1个，答案整理2个；"
                       "【本地库】题目2道，序号变动0个，答案整理0个"));
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("共重置题目序号:5"));
    QCOMPARE(m_dialogs.lastCaption(), QStringLiteral("5)正在处理:【本地库】初中物理 单选题:2"));
    QCOMPARE(numbering(server(), QStringLiteral("单选题")),
        (QStringList { QStringLiteral("1 B"), QStringLiteral("2 A") }));
    QCOMPARE(numbering(server(), QStringLiteral("多选题")), QStringList { QStringLiteral("1 AC") });
    QCOMPARE(numbering(local(), QStringLiteral("单选题")),
        (QStringList { QStringLiteral("1 B"), QStringLiteral("2 A") }));
    for (const char *name : { "Command1", "Command2", "Command3", "Command4" })
        QVERIFY2(child<QPushButton>(name)->isEnabled(), name);
    QCOMPARE(m_window->variables().download, kTypedServer);
}

// As a user who is no administrator: the count is everyone's, the maintenance buttons are not.
// The count asks the window's server, which the server box does not change.
void Form11BanksTest::countAsksTheWindowsServer()
{
    m_run.adminlist.clear();
    m_run.ser1 = kTypedServer;
    openWindow();
    for (const char *name : { "Command2", "Command3", "Command4" })
        QVERIFY2(!child<QPushButton>(name)->isVisible(), name);
    child<QComboBox>("Combo3")->setCurrentText(QStringLiteral("备服务器1线 - 乙址"));
    QLabel *label = child<QLabel>("Label32");
    QVERIFY(label->isVisible());

    // The count repaints its caption before the question: seen from there, the label waits.
    bool waitedWhileCounting = false;
    QTimer::singleShot(0, this,
        [&] { waitedWhileCounting = !label->isEnabled() && labelColour() == kCountingColour; });
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(waitedWhileCounting);
    QCOMPARE(m_dialogs.dialogs().first().text, QStringLiteral("是否检查[服务器]题目数量?"));
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("初中物理 本地库有题目:2 服务器有题目:3"));
    QVERIFY(label->isEnabled());
    QCOMPARE(labelColour(), kCountedColour);

    // Declined: the local count alone.
    m_dialogs.expectYesNo(false);
    m_dialogs.expectInform();
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("初中物理 本地库有题目:2"));
    QCOMPARE(labelColour(), kCountedColour);
}

void Form11BanksTest::countOfAnUnreachableServerReEnablesTheLabel()
{
    // A stand-in address with no file: opening it fails at once.
    m_run.ser1 = QStringLiteral("10.255.255.1,9");
    openWindow();
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QTest::mouseClick(child<QLabel>("Label32"), Qt::LeftButton);
    QVERIFY(m_dialogs.lastMessage().startsWith(QStringLiteral(
        "初中物理 本地库有题目:2 服务器题目数读取失败\n\n【错误】【服务器】(10.255.255.1,9)")));
    QVERIFY(child<QLabel>("Label32")->isEnabled());
    QCOMPARE(labelColour(), kCountedColour);
}

void Form11BanksTest::localOnlySessionKeepsToTheLocalDatabase()
{
    m_run.localOnly = true;
    openWindow();
    const QString before = m_window->variables().download;
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    QCOMPARE(m_dialogs.dialogs().first().text,
        QStringLiteral("确定要删除题库【初中物理】的所有题目吗？\n将删除：【本地库】题目2道"));
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("题库【初中物理】所有题目删除成功，共2"));
    QCOMPARE(count(local(), QStringLiteral("timu"), kBank), 0);
    QCOMPARE(count(server(), QStringLiteral("timu"), kBank), 3);
    QCOMPARE(m_window->variables().download, before);

    // No server question: the count is the local database's.
    m_dialogs.expectInform();
    QTest::mouseClick(child<QLabel>("Label32"), Qt::LeftButton);
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("初中物理 本地库暂无题目"));
}

QTEST_MAIN(Form11BanksTest)
#include "tst_form11_banks.moc"
