#include "data/database.h"
#include "data/query.h"
#include "data/schema.h"
#include "signin/keyid.h"
#include "signin/md5.h"
#include "signin/utf8_encode.h"
#include "site_config.h"
#include "site_database.h"
#include "site_routes.h"
#include "test_keyids.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QString &kConstant = kTestKeyidConstant;
const QString kUser = QStringLiteral("张三");
const QString kPassword = QStringLiteral("题库secret");

QByteArray loginQuery(const QString &name, const QString &digest, const QString &proof)
{
    return (QStringLiteral("username=") + encodeQueryValue(name) + QStringLiteral("&userpass=")
        + digest + QStringLiteral("&keyid=") + proof + QStringLiteral("&timu=")
        + encodeQueryValue(QStringLiteral("数学→单选题→3")))
        .toUtf8();
}

const QString kOk = QStringLiteral(
    "loginok[ser1:10.0.0.1,1433][ser2:10.0.0.2,1433][adminlist:甲乙丙|王五][nowver:3.1]");

} // namespace

// The site's pages as its HTTP side hands them over, run in this process: the routes decide
// what they can at once and leave the rest as work for a database worker, which runs here on a
// SiteDatabase over a SQLite server file.
class TestSiteRoutes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void loginAnswersWithItsTokens_data();
    void loginAnswersWithItsTokens();
    void confRowDecidesServiceAndAdmins_data();
    void confRowDecidesServiceAndAdmins();
    void confRowOfNullsIsOpenWithNoAdmins();
    void iniClosesTheServiceBeforeAccountChecks();
    void onlyWhatNeedsTheDatabaseWaitsForIt();
    void downDatabaseGivesAReadableLoginFailure();
    void aLoginThatWaitedItsBoundForAWorkerIsToldAtOnce();
    void unknownPagesAndGarbageQueriesDoNotHurt();

private:
    SiteConfig config() const;
    QString serverFile() const { return m_dir.filePath(QStringLiteral("ag2.sqlite")); }
    // The reply to path?query, its database work (if any) run at once.
    static QString answer(
        SiteRoutes &routes, SiteDatabase &database, const QString &path, const QByteArray &query);
    void setConf(const QVariant &allonoff, const QString &offwhy);

    QTemporaryDir m_dir;
};

SiteConfig TestSiteRoutes::config() const
{
    SiteConfig config;
    config.databaseTemplate = QStringLiteral("sqlite:{home}/ag2.sqlite");
    config.databaseHome = m_dir.path();
    config.keyidConstant = kConstant;
    config.ser1 = QStringLiteral("10.0.0.1,1433");
    config.ser2 = QStringLiteral("10.0.0.2,1433");
    config.adminlist = QStringLiteral("甲乙丙|王五");
    config.version = QStringLiteral("3.1");
    config.recordsFile = m_dir.filePath(QStringLiteral("records.jsonl"));
    return config;
}

QString TestSiteRoutes::answer(
    SiteRoutes &routes, SiteDatabase &database, const QString &path, const QByteArray &query)
{
    const RouteOutcome outcome = routes.route(path, query);
    const HttpReply reply = outcome.reply ? *outcome.reply : outcome.databaseWork(database);
    return reply.status == 200 ? QString::fromUtf8(reply.body)
                               : QStringLiteral("HTTP %1").arg(reply.status);
}

void TestSiteRoutes::initTestCase()
{
    QVERIFY(m_dir.isValid());
    OpenOptions options;
    options.createSqliteFile = true;
    auto connection = Connection::open(QStringLiteral("sqlite:") + serverFile(), options);
    QVERIFY(connection.ok());
    QVERIFY(applySchema(*connection).ok());
    const auto added
        = addUser(*connection, kUser, md5(kPassword, 32), QDateTime::currentDateTime());
    QVERIFY(added.ok() && *added == AddUserOutcome::Added);
}

void TestSiteRoutes::cleanup()
{
    auto connection = Connection::open(QStringLiteral("sqlite:") + serverFile());
    QVERIFY(connection.ok());
    QVERIFY(execute(*connection, QStringLiteral("delete from conf")).ok());
}

void TestSiteRoutes::setConf(const QVariant &allonoff, const QString &offwhy)
{
    auto connection = Connection::open(QStringLiteral("sqlite:") + serverFile());
    QVERIFY(connection.ok());
    QVERIFY(execute(*connection,
        QStringLiteral("insert into conf (ver, adminlist, allonoff, offwhy, offtime) "
                       "values (?, ?, ?, ?, ?)"),
        { QStringLiteral("4.0"), QStringLiteral("赵六,钱七"), allonoff, offwhy,
            QStringLiteral("2026-12-24 08:00") })
                .ok());
}

void TestSiteRoutes::loginAnswersWithItsTokens_data()
{
    const QString digest = md5(kPassword, 32);
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("digest");
    QTest::addColumn<QString>("proof");
    QTest::addColumn<QString>("reply");
    QTest::newRow("empty name") << QString() << digest << currentKeyid() << "loginerr-noname";
    QTest::newRow("empty password") << kUser << QString() << currentKeyid() << "loginerr-nopass";
    QTest::newRow("keyid 20 minutes old")
        << kUser << digest << rejectedKeyid(-20 * 60) << "loginerr-keyiderr";
    QTest::newRow("keyid 7 minutes ahead")
        << kUser << digest << rejectedKeyid(7 * 60) << "loginerr-keyiderr";
    QTest::newRow("keyid of another check constant")
        << kUser << digest << currentKeyid(0, QStringLiteral("7391")) << "loginerr-keyiderr";
    QTest::newRow("keyid missing") << kUser << digest << QString() << "loginerr-keyiderr";
    QTest::newRow("not registered")
        << QStringLiteral("李四") << digest << currentKeyid() << "loginerr-needreg";
    // The database would match a name cut at NUL; no account holds a control character.
    QTest::newRow("registered name, NUL, more") << kUser + QChar(0) + QStringLiteral("evil")
                                                << digest << currentKeyid() << "loginerr-needreg";
    QTest::newRow("registered name, CR LF, more")
        << kUser + QStringLiteral("\r\nevil") << digest << currentKeyid() << "loginerr-needreg";
    QTest::newRow("registered name and a tab")
        << kUser + QStringLiteral("\t") << digest << currentKeyid() << "loginerr-needreg";
    // A LIKE wildcard in the name matches only itself.
    QTest::newRow("wildcard for the registered name")
        << QStringLiteral("张%") << digest << currentKeyid() << "loginerr-needreg";
    QTest::newRow("wrong digest") << kUser << md5(QStringLiteral("guess"), 32) << currentKeyid()
                                  << "loginerr-passerr";
    QTest::newRow("password sent undigested")
        << kUser << kPassword << currentKeyid() << "loginerr-passerr";
    QTest::newRow("ok") << kUser << digest << currentKeyid() << kOk;
    QTest::newRow("ok, clock 4 minutes behind") << kUser << digest << currentKeyid(-4 * 60) << kOk;
    QTest::newRow("ok, clock 4 minutes ahead") << kUser << digest << currentKeyid(4 * 60) << kOk;
}

void TestSiteRoutes::loginAnswersWithItsTokens()
{
    QFETCH(QString, name);
    QFETCH(QString, digest);
    QFETCH(QString, proof);
    QFETCH(QString, reply);
    const SiteConfig site = config();
    SiteRoutes routes(site);
    SiteDatabase database(site);
    QCOMPARE(
        answer(routes, database, QStringLiteral("/ag2/login.asp"), loginQuery(name, digest, proof)),
        reply);
}

void TestSiteRoutes::confRowDecidesServiceAndAdmins_data()
{
    QTest::addColumn<QVariant>("allonoff");
    QTest::addColumn<QString>("offwhy");
    QTest::addColumn<QString>("digest");
    QTest::addColumn<QString>("reply");
    const QString digest = md5(kPassword, 32);
    const QString open = QStringLiteral(
        "loginok[ser1:10.0.0.1,1433][ser2:10.0.0.2,1433][adminlist:赵六,钱七][nowver:4.0]");
    QTest::newRow("closed with a reason") << QVariant(0) << QStringLiteral("系统升级") << digest
                                          << "login[allonoff:0][offwhy:系统升级]";
    QTest::newRow("closed without a reason")
        << QVariant(0) << QString() << digest << "login[allonoff:0]";
    QTest::newRow("closed, told before a wrong password")
        << QVariant(0) << QString() << QStringLiteral("x") << "login[allonoff:0]";
    QTest::newRow("open: conf's admins and version")
        << QVariant(1) << QStringLiteral("unused") << digest << open;
    QTest::newRow("allonoff empty means open")
        << QVariant(QMetaType::fromType<int>()) << QString() << digest << open;
    QTest::newRow("open, wrong password")
        << QVariant(1) << QString() << QStringLiteral("x") << "loginerr-passerr";
}

void TestSiteRoutes::confRowDecidesServiceAndAdmins()
{
    QFETCH(QVariant, allonoff);
    QFETCH(QString, offwhy);
    QFETCH(QString, digest);
    QFETCH(QString, reply);
    setConf(allonoff, offwhy);
    const SiteConfig site = config();
    SiteRoutes routes(site);
    SiteDatabase database(site);
    QCOMPARE(answer(routes, database, QStringLiteral("/ag2/login.asp"),
                 loginQuery(kUser, digest, currentKeyid())),
        reply);
}

void TestSiteRoutes::confRowOfNullsIsOpenWithNoAdmins()
{
    // A conf row whose every column is NULL still is the row: its empty adminlist wins over the
    // INI file's.
    auto connection = Connection::open(QStringLiteral("sqlite:") + serverFile());
    QVERIFY(connection.ok());
    QVERIFY(execute(*connection, QStringLiteral("insert into conf (ver) values (NULL)")).ok());
    const SiteConfig site = config();
    SiteRoutes routes(site);
    SiteDatabase database(site);
    QCOMPARE(answer(routes, database, QStringLiteral("/ag2/login.asp"),
                 loginQuery(kUser, md5(kPassword, 32), currentKeyid())),
        QStringLiteral("loginok[ser1:10.0.0.1,1433][ser2:10.0.0.2,1433][nowver:3.1]"));
}

void TestSiteRoutes::iniClosesTheServiceBeforeAccountChecks()
{
    SiteConfig site = config();
    site.serviceOpen = false;
    site.offwhy = QStringLiteral("年底盘点");
    SiteRoutes routes(site);
    SiteDatabase database(site);
    const QString closed = QStringLiteral("login[allonoff:0][offwhy:年底盘点]");
    const QString login = QStringLiteral("/ag2/login.asp");
    QCOMPARE(answer(routes, database, login, loginQuery(kUser, md5(kPassword, 32), currentKeyid())),
        closed);
    QCOMPARE(answer(routes, database, login,
                 loginQuery(QStringLiteral("李四"), QStringLiteral("x"), currentKeyid())),
        closed);
    QCOMPARE(answer(routes, database, login,
                 loginQuery(kUser, QStringLiteral("x"), QStringLiteral("bad"))),
        QStringLiteral("loginerr-keyiderr"));
}

void TestSiteRoutes::onlyWhatNeedsTheDatabaseWaitsForIt()
{
    // Junk must not take a database worker's turn from real logins.
    const SiteConfig site = config();
    SiteRoutes routes(site);
    const QString login = QStringLiteral("/ag2/login.asp");
    QVERIFY(
        routes.route(login, loginQuery(kUser, QStringLiteral("x"), QStringLiteral("bad"))).reply);
    QVERIFY(routes.route(login, loginQuery(QString(), QStringLiteral("x"), currentKeyid())).reply);
    QVERIFY(routes.route(login, loginQuery(kUser + QChar(0), QStringLiteral("x"), currentKeyid()))
                .reply);
    QVERIFY(routes.route(QStringLiteral("/ag2/save2alltypeq12345.asp"), "alltxt=x").reply);
    QVERIFY(!routes.route(login, loginQuery(kUser, QStringLiteral("x"), currentKeyid())).reply);
}

void TestSiteRoutes::downDatabaseGivesAReadableLoginFailure()
{
    SiteConfig site = config();
    site.databaseTemplate = QStringLiteral("sqlite:{home}/missing/ag2.sqlite");
    SiteRoutes routes(site);
    SiteDatabase database(site);
    const QByteArray query = loginQuery(kUser, md5(kPassword, 32), currentKeyid());
    const QString reply = answer(routes, database, QStringLiteral("/ag2/login.asp"), query);
    QCOMPARE(reply, QStringLiteral("login【网站暂时无法连接题库服务器】请稍后再试。"));
    QCOMPARE(answer(routes, database, QStringLiteral("/ag2/login.asp"), query), reply);
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("missing/ag2.sqlite"))));
}

void TestSiteRoutes::aLoginThatWaitedItsBoundForAWorkerIsToldAtOnce()
{
    // Every worker held up by a database that does not answer: a login queued behind them for
    // the whole bound gets its answer instead of a second wait.
    SiteConfig site = config();
    site.statementTimeoutSeconds = 1;
    SiteRoutes routes(site);
    SiteDatabase database(site);
    const RouteOutcome outcome = routes.route(
        QStringLiteral("/ag2/login.asp"), loginQuery(kUser, md5(kPassword, 32), currentKeyid()));
    QVERIFY(!outcome.reply);
    QTest::qSleep(1100);
    QCOMPARE(QString::fromUtf8(outcome.databaseWork(database).body),
        QStringLiteral("login【网站暂时无法连接题库服务器】请稍后再试。"));
}

void TestSiteRoutes::unknownPagesAndGarbageQueriesDoNotHurt()
{
    const SiteConfig site = config();
    SiteRoutes routes(site);
    SiteDatabase database(site);
    QCOMPARE(
        answer(routes, database, QStringLiteral("/ag2/other.asp"), {}), QStringLiteral("HTTP 404"));
    QCOMPARE(answer(routes, database, QStringLiteral("/ag2/login.asp.bak"), {}),
        QStringLiteral("HTTP 404"));
    QCOMPARE(answer(routes, database, QStringLiteral("/ag2/login.asp"), "%ZZ&&==&username=%FF%FE"),
        QStringLiteral("loginerr-nopass"));
    QCOMPARE(answer(routes, database, QStringLiteral("/ag2/login.asp"), {}),
        QStringLiteral("loginerr-noname"));
}

QTEST_GUILESS_MAIN(TestSiteRoutes)
#include "tst_site_routes.moc"
