#include "data/query.h"
#include "data/settings.h"
#include "database_rows.h"
#include "postgres_fixture.h"
#include "signin/login.h"
#include "signin/md5.h"
#include "signin/registration.h"
#include "signin/run_variables.h"
#include "sqlite_home_fixture.h"
#include "support/scripted_interaction.h"

#include <QFile>
#include <QTest>
#include <QThread>

#include <latch>
#include <memory>
#include <vector>

namespace {

// The dialogs of one of many registrations running at once on their own threads: the
// confirmation is answered Yes only when every registration has reached it, so all of them
// look the name up and insert it together. Anything but one message is recorded as unexpected.
class RaceInteraction final : public Interaction
{
public:
    explicit RaceInteraction(std::latch &allConfirmed)
        : m_allConfirmed(allConfirmed)
    { }

    QStringList messages;
    QStringList unexpected;

    void inform(const QString &text, const QString &, Icon) override { messages << text; }
    bool confirm(const QString &text, const QString &, Icon) override
    {
        unexpected << text;
        return false;
    }
    bool askYesNo(const QString &, const QString &) override
    {
        m_allConfirmed.arrive_and_wait();
        return true;
    }
    Answer askYesNoCancel(const QString &text, const QString &, Icon) override
    {
        unexpected << text;
        return Answer::Cancel;
    }
    void caption(const QString &) override { }
    void beep() override { }
    std::optional<QString> pickFile(
        FileMode, const QString &filter, const QString &, const QString &) override
    {
        unexpected << filter;
        return std::nullopt;
    }
    std::optional<QColor> pickColour(const QColor &) override { return std::nullopt; }
    std::optional<QFont> pickFont(const QFont &) override { return std::nullopt; }
    bool openUrl(const QString &url) override
    {
        unexpected << url;
        return false;
    }
    bool startProgram(const QString &path, const QStringList &) override
    {
        unexpected << path;
        return false;
    }

private:
    std::latch &m_allConfirmed;
};

} // namespace

// Registration against a real server database: SQLite stand-in servers and PostgreSQL through
// ODBC. Every test runs on both (the "backend" column of its data table).
class RegistrationTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dialogs = ScriptedInteraction();
        m_busy = 0;
        m_digestInBox.clear();
    }
    void cleanup() { QVERIFY(m_dialogs.allAnswered()); }
    void registersNewAccount_data() { backends(); }
    void registersNewAccount();
    void refusesExistingName_data() { backends(); }
    void refusesExistingName();
    void simultaneousRegistrationsMakeOneAccount_data() { backends(); }
    void simultaneousRegistrationsMakeOneAccount();
    void lockedUsersTableEndsWithAMessage();
    void longPasswordIsStoredAsDigest_data() { backends(); }
    void longPasswordIsStoredAsDigest();
    void refusedLoginLeavesTheClosedServiceShut();
    void answerNoWritesNothing_data() { backends(); }
    void answerNoWritesNothing();
    void closedService_data();
    void closedService();
    void emptyServerFailsConnectivity_data() { backends(); }
    void emptyServerFailsConnectivity();
    void unreachableServer();
    void markerFileNeedsServer();
    void checkFailureTouchesNothing();

private:
    void backends();
    // Prepares the server for the current data row; false when it is unavailable (the test
    // has then been skipped or failed).
    bool prepare(bool withBank = true);
    Result<Connection> server() const;
    SignInOutcome registerAs(const QString &name, const QString &password);
    int userRows(const QString &name);

    SqliteHome m_home;
    PostgresFixture m_pg;
    bool m_postgres = false;
    Settings m_settings;
    QString m_address;
    RunVariables m_run;
    ScriptedInteraction m_dialogs;
    int m_busy = 0;
    QString m_digestInBox;
};

void RegistrationTest::backends()
{
    QTest::addColumn<bool>("postgres");
    QTest::newRow("sqlite") << false;
    QTest::newRow("postgresql") << true;
}

bool RegistrationTest::prepare(bool withBank)
{
    QFETCH(bool, postgres);
    m_postgres = postgres;
    if (m_postgres) {
        if (!m_pg.createOrReport(__FILE__, __LINE__))
            return false;
        m_settings = m_pg.settings(m_home.path());
        m_address = m_pg.address();
    } else {
        m_settings = m_home.settings();
        m_address = QStringLiteral("127.0.0.1,1433");
        if (!m_home.createServer(m_address))
            return false;
    }
    Result<Connection> db = server();
    if (!db)
        return false;
    for (const char *table : { "users", "alltype", "conf" }) {
        if (!execute(*db, QStringLiteral("delete from ") + QLatin1String(table)))
            return false;
    }
    if (withBank && !addBanks(*db, { QStringLiteral("高数") }))
        return false;
    m_run = initialRunVariables(m_settings);
    m_run.usertimu = QStringLiteral("高数→单选题→1");
    return true;
}

Result<Connection> RegistrationTest::server() const
{
    return m_postgres ? m_pg.open() : m_home.createServer(m_address);
}

SignInOutcome RegistrationTest::registerAs(const QString &name, const QString &password)
{
    const RegistrationContext context { m_settings, [this] { ++m_busy; }, m_digestInBox };
    return registerAccount(name, password, m_address, m_run, context, m_dialogs);
}

int RegistrationTest::userRows(const QString &name)
{
    Result<Connection> db = server();
    if (!db)
        return -1;
    const auto count = selectValue(
        *db, QStringLiteral("select count(*) from users where username = ?"), { name });
    return count ? count->toInt() : -1;
}

void RegistrationTest::registersNewAccount()
{
    if (!prepare())
        return;
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    const SignInOutcome outcome = registerAs(QStringLiteral("张_三"), QStringLiteral("secret"));

    QCOMPARE(m_dialogs.dialogs().first().title, QStringLiteral("注册新用户"));
    QCOMPARE(m_dialogs.dialogs().first().text,
        QStringLiteral("        【新用户注册】        \r\n\r\n确定要使用名字【张_三】密码【"
                       "secret】注册新用户吗？"));
    QCOMPARE(m_dialogs.messages(), QStringList { QStringLiteral("【注册成功】") });
    QCOMPARE(m_dialogs.captions(),
        (QStringList { QStringLiteral("注册成功"), QStringLiteral("已登录:张_三") }));
    QCOMPARE(outcome.next, SignInNext::Stay);
    QVERIFY(outcome.buttonsEnabled);
    QCOMPARE(outcome.passwordBox, md5(QStringLiteral("secret"), 32));
    QCOMPARE(m_run.username, QStringLiteral("张_三"));
    QCOMPARE(m_run.userpass, md5(QStringLiteral("secret"), 32));
    QCOMPARE(m_run.ser1, m_address);
    QCOMPARE(m_run.mdbfold, m_address);
    QCOMPARE(m_run.online1, 0);

    Result<Connection> db = server();
    QVERIFY(db.ok());
    const auto row = selectFirstRow(*db, QStringLiteral("select * from users"));
    QVERIFY(row.ok() && row->has_value());
    QCOMPARE((*row)->text(QStringLiteral("username")), QStringLiteral("张_三"));
    QCOMPARE((*row)->text(QStringLiteral("userpass")), md5(QStringLiteral("secret"), 32));
    QCOMPARE((*row)->text(QStringLiteral("timu")), QStringLiteral("高数→单选题→1"));
}

void RegistrationTest::refusesExistingName()
{
    if (!prepare())
        return;
    {
        Result<Connection> db = server();
        QVERIFY(db.ok());
        const QString insert
            = QStringLiteral("insert into users (username, userpass) values (?, ?)");
        QVERIFY(execute(*db, insert, { QStringLiteral("李_四"), QStringLiteral("old") }).ok());
        // A name that only matches as a LIKE pattern is somebody else.
        QVERIFY(execute(*db, insert, { QStringLiteral("李x四"), QStringLiteral("old") }).ok());
    }
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    const SignInOutcome outcome = registerAs(QStringLiteral("李_四"), QStringLiteral("pw"));
    QCOMPARE(m_dialogs.lastMessage(),
        QStringLiteral("【错误】该用户已注册！只能登录...(或者改名另注册一个)"));
    QVERIFY(outcome.buttonsEnabled);
    QCOMPARE(userRows(QStringLiteral("李_四")), 1);

    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    m_dialogs.clearRecord();
    // As a raw pattern "李__" would match both rows above.
    QVERIFY(registerAs(QStringLiteral("李__"), QStringLiteral("pw")).buttonsEnabled);
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("【注册成功】"));
}

void RegistrationTest::simultaneousRegistrationsMakeOneAccount()
{
    if (!prepare())
        return;
    QVERIFY(openLocal(m_settings).ok()); // the local file exists before the threads open it
    constexpr int kRegistrations = 20;
    std::latch allConfirmed(kRegistrations);
    std::vector<std::unique_ptr<RaceInteraction>> dialogs;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < kRegistrations; ++i) {
        dialogs.push_back(std::make_unique<RaceInteraction>(allConfirmed));
        RaceInteraction &ui = *dialogs.back();
        threads.emplace_back(QThread::create([this, &ui, i] {
            RunVariables run = m_run;
            const RegistrationContext context { m_settings, {}, {} };
            (void)registerAccount(
                QStringLiteral("赵六"), QStringLiteral("pw%1").arg(i), m_address, run, context, ui);
        }));
        threads.back()->start();
    }
    for (const auto &thread : threads)
        QVERIFY(thread->wait(60000));

    int registered = 0;
    for (const auto &ui : dialogs) {
        QVERIFY2(ui->unexpected.isEmpty(), qPrintable(ui->unexpected.join('\n')));
        QCOMPARE(ui->messages.size(), 1);
        if (ui->messages.first() == QStringLiteral("【注册成功】"))
            ++registered;
        else
            QCOMPARE(ui->messages.first(),
                QStringLiteral("【错误】该用户已注册！只能登录...(或者改名另注册一个)"));
    }
    QCOMPARE(registered, 1);
    QCOMPARE(userRows(QStringLiteral("赵六")), 1);
}

void RegistrationTest::lockedUsersTableEndsWithAMessage()
{
    // Another session holds users: the registration ends at the statement bound and says so.
    if (!m_pg.createOrReport(__FILE__, __LINE__))
        return;
    m_postgres = true;
    m_settings = m_pg.settings(m_home.path());
    m_settings.statementTimeoutSeconds = 1;
    m_address = m_pg.address();
    Result<Connection> holder = server();
    QVERIFY(holder.ok());
    QVERIFY(execute(*holder, QStringLiteral("delete from conf")).ok());
    QVERIFY(addBanks(*holder, { QStringLiteral("高数") }));
    m_run = initialRunVariables(m_settings);
    auto held = Transaction::begin(*holder);
    QVERIFY(held.ok());
    QVERIFY(execute(*holder, QStringLiteral("LOCK TABLE users IN ACCESS EXCLUSIVE MODE")).ok());

    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    const SignInOutcome outcome = registerAs(QStringLiteral("等待者"), QStringLiteral("pw"));
    QVERIFY2(m_dialogs.lastMessage().startsWith(
                 QStringLiteral("【错误】查询用户失败(3043[磁盘或网络错误])：")),
        qPrintable(m_dialogs.lastMessage()));
    QVERIFY(m_dialogs.lastMessage().contains(QStringLiteral("statement timeout")));
    QVERIFY(outcome.buttonsEnabled);
}

void RegistrationTest::longPasswordIsStoredAsDigest()
{
    if (!prepare())
        return;
    const QString typed(31, QLatin1Char('k'));
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    const SignInOutcome outcome = registerAs(QStringLiteral("长密码"), typed);
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("【注册成功】"));
    QCOMPARE(outcome.passwordBox, md5(typed, 32));
    QCOMPARE(m_run.userpass, md5(typed, 32));
    Result<Connection> db = server();
    QVERIFY(db.ok());
    const auto stored
        = selectValue(*db, QStringLiteral("select userpass from users where username = ?"),
            { QStringLiteral("长密码") });
    QVERIFY(stored.ok());
    QCOMPARE(stored->toString(), md5(typed, 32));

    // A login refused as "not registered" leaves the digest in the box; registering then keeps
    // it, so the password typed at that login signs in later.
    m_digestInBox = md5(QStringLiteral("pw"), 32);
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    (void)registerAs(QStringLiteral("后注册"), m_digestInBox);
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("【注册成功】"));
    const auto kept
        = selectValue(*db, QStringLiteral("select userpass from users where username = ?"),
            { QStringLiteral("后注册") });
    QVERIFY(kept.ok());
    QCOMPARE(kept->toString(), md5(QStringLiteral("pw"), 32));
}

void RegistrationTest::refusedLoginLeavesTheClosedServiceShut()
{
    // The bypass account typed with an empty password is refused by the login's checks; it must
    // not become the run's name and so open a closed service to the registration after it.
    m_settings = m_home.settings();
    m_address = QStringLiteral("127.0.0.1,1433");
    {
        Result<Connection> db = m_home.createServer(m_address);
        QVERIFY(db.ok());
        QVERIFY(execute(*db, QStringLiteral("delete from conf")).ok());
        QVERIFY(addBanks(*db, { QStringLiteral("高数") }));
        QVERIFY(execute(*db,
            QStringLiteral("insert into conf (adminlist, allonoff, offwhy, offtime) "
                           "values (?, ?, ?, ?)"),
            { QString(""), 0, QStringLiteral("系统升级"), QStringLiteral("2026-12-24 08:00") })
                    .ok());
    }
    m_run = initialRunVariables(m_settings);
    m_dialogs.expectInform(2);
    const LoginContext login { m_settings, [](const QString &) { return QString(); }, {}, {} };
    (void)signIn(m_settings.closedBypassAccount, QString(), m_run, login, m_dialogs);
    QVERIFY(m_run.username.isEmpty());
    const SignInOutcome outcome = registerAs(QStringLiteral("新人"), QStringLiteral("pw"));
    QCOMPARE(outcome.next, SignInNext::EndProgram);
    QVERIFY(m_dialogs.lastMessage().startsWith(QStringLiteral("【服务器拒绝连接】")));
}

void RegistrationTest::answerNoWritesNothing()
{
    if (!prepare())
        return;
    m_dialogs.expectYesNo(false);
    const SignInOutcome outcome = registerAs(QStringLiteral("王五"), QStringLiteral("pw"));
    QVERIFY(m_dialogs.messages().isEmpty());
    QVERIFY(outcome.buttonsEnabled);
    QCOMPARE(outcome.passwordBox, QStringLiteral("pw"));
    QCOMPARE(userRows(QStringLiteral("王五")), 0);
    QCOMPARE(m_run.online1, 0);
}

void RegistrationTest::closedService_data()
{
    QTest::addColumn<bool>("postgres");
    QTest::addColumn<QString>("runName");
    QTest::addColumn<bool>("passes");
    QTest::newRow("sqlite user") << false << QStringLiteral("张三") << false;
    QTest::newRow("sqlite bypass account") << false << QStringLiteral("甲乙丙") << true;
    QTest::newRow("postgresql user") << true << QStringLiteral("张三") << false;
    QTest::newRow("postgresql bypass account") << true << QStringLiteral("甲乙丙") << true;
}

void RegistrationTest::closedService()
{
    if (!prepare())
        return;
    QFETCH(QString, runName);
    QFETCH(bool, passes);
    {
        Result<Connection> db = server();
        QVERIFY(db.ok());
        QVERIFY(execute(*db,
            QStringLiteral("insert into conf (adminlist, allonoff, offwhy, offtime) "
                           "values (?, ?, ?, ?)"),
            { QStringLiteral("甲乙丙|管理员"), 0, QStringLiteral("系统升级"),
                QStringLiteral("2026-12-24 08:00") })
                    .ok());
    }
    m_run.username = runName; // the name restored at start-up decides, not the name box
    if (passes)
        m_dialogs.expectYesNo(true);
    m_dialogs.expectInform(); // 【注册成功】, or the closed service
    const SignInOutcome outcome = registerAs(QStringLiteral("新人"), QStringLiteral("pw"));
    QCOMPARE(m_run.adminlist, QStringLiteral("甲乙丙|管理员"));
    if (passes) {
        QCOMPARE(outcome.next, SignInNext::Stay);
        QCOMPARE(userRows(QStringLiteral("新人")), 1);
    } else {
        QCOMPARE(outcome.next, SignInNext::EndProgram);
        QCOMPARE(m_dialogs.messages(),
            QStringList { QStringLiteral("【服务器拒绝连接】\r\n\r\n■原因:系统升级。■关闭时间:"
                                         "2026-12-24 08:00\r\n\r\n■服务器正在维护，请稍后再"
                                         "试，站长")
                + m_settings.operatorContact + QStringLiteral("。") });
        QCOMPARE(userRows(QStringLiteral("新人")), 0);
    }
}

void RegistrationTest::emptyServerFailsConnectivity()
{
    if (!prepare(false))
        return;
    m_dialogs.expectInform();
    const SignInOutcome outcome = registerAs(QStringLiteral("王五"), QStringLiteral("pw"));
    QCOMPARE(m_dialogs.messages(),
        QStringList { QStringLiteral("【Quelvo】 尝试连接服务器失败(0 题库0)，建议尝试连接另一"
                                     "个地址的服务器，请重试一下登录。") });
    QVERIFY(outcome.buttonsEnabled);
    QCOMPARE(m_busy, 1);
    QCOMPARE(userRows(QStringLiteral("王五")), 0);
}

void RegistrationTest::unreachableServer()
{
    m_settings = m_home.settings();
    m_address = QStringLiteral("10.255.255.1,1"); // no stand-in file: cannot connect
    m_run = initialRunVariables(m_settings);
    m_dialogs.expectInform();
    const SignInOutcome outcome = registerAs(QStringLiteral("王五"), QStringLiteral("pw"));
    QVERIFY(m_dialogs.lastMessage().startsWith(
        QStringLiteral("【Quelvo】 尝试连接服务器失败(3704[数据库无法连接] 题库0)")));
    QVERIFY(outcome.buttonsEnabled);
    QCOMPARE(outcome.next, SignInNext::Stay);
}

void RegistrationTest::markerFileNeedsServer()
{
    m_settings = m_home.settings();
    m_run = initialRunVariables(m_settings);
    QFile marker(m_home.filePath(QStringLiteral("本地库.txt")));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    m_dialogs.expectInform();
    const SignInOutcome outcome = registerAs(QStringLiteral("王五"), QStringLiteral("pw"));
    QVERIFY(marker.remove());
    QVERIFY(m_dialogs.lastMessage().startsWith(QStringLiteral("【注册需要连接服务器】")));
    QVERIFY(outcome.buttonsEnabled);
    QCOMPARE(m_busy, 1);
}

void RegistrationTest::checkFailureTouchesNothing()
{
    m_settings = m_home.settings();
    m_run = initialRunVariables(m_settings);
    const QString before = m_run.ser1;
    m_dialogs.expectInform();
    const SignInOutcome outcome = registerAs(QString(33, QLatin1Char('a')), QStringLiteral("pw"));
    QCOMPARE(m_dialogs.messages(),
        QStringList { QStringLiteral("【名字不能太长】请填写登录名字，建议用真名。") });
    QVERIFY(outcome.buttonsEnabled);
    QCOMPARE(m_busy, 0);
    QCOMPARE(m_run.ser1, before);
}

QTEST_GUILESS_MAIN(RegistrationTest)
#include "tst_registration.moc"
