#include "data/query.h"
#include "data/website_client.h"
#include "postgres_fixture.h"
#include "signin/keyid.h"
#include "signin/md5.h"
#include "signin/utf8_encode.h"
#include "silent_proxy.h"
#include "site_process.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kConstant = QStringLiteral("7391");
const int kTimeout = 15000;

QString loginQuery(const QString &name, const QString &digest)
{
    return QStringLiteral("/ag2/login.asp?username=") + encodeQueryValue(name)
        + QStringLiteral("&userpass=") + digest + QStringLiteral("&keyid=")
        + keyid(QDateTime::currentDateTime(), kConstant) + QStringLiteral("&timu=");
}

// How many connections to the database there are besides the asking one; -1 when the count
// failed.
int otherConnections(Connection &connection)
{
    const auto count = selectValue(connection,
        QStringLiteral("select count(*) from pg_stat_activity "
                       "where datname = current_database() and pid <> pg_backend_pid()"));
    return count ? count->toInt() : -1;
}

} // namespace

// The site over a PostgreSQL server reached through psqlODBC, as a self-hosted service runs it.
class TestQuelvoSitePostgres : public QObject
{
    Q_OBJECT

private slots:
    void loginAgainstPostgres();
    void passwordFromTheEnvironmentOverridesTheIni();
    void loginsGoOnAfterTheServerDroppedTheKeptConnections();
    void loginsBehindALinkGoneSilentAreAnsweredWithinTheBound();

private:
    // Writes dir's quelvo-site.ini for the fixture's database with the password pwd (the
    // server's own when left empty) and the lines more; its path, or empty when not written.
    QString writeIni(const QTemporaryDir &dir, const QString &pwd = {}, const QString &more = {});

    PostgresFixture m_pg;
};

QString TestQuelvoSitePostgres::writeIni(
    const QTemporaryDir &dir, const QString &pwd, const QString &more)
{
    const Settings settings = m_pg.settings(dir.path());
    const QString ini = dir.filePath(QStringLiteral("quelvo-site.ini"));
    const bool written = writeTextFile(ini,
        QStringLiteral("[database]\ntemplate=\"%1\"\naddress=%2\nuid=%3\npwd=%4\n")
                .arg(m_pg.serverTemplate(), m_pg.address(), settings.serverLogin,
                    pwd.isEmpty() ? settings.serverPassword : pwd)
            + more);
    return written ? ini : QString();
}

void TestQuelvoSitePostgres::loginAgainstPostgres()
{
    QUELVO_REQUIRE_POSTGRES(m_pg);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ini = writeIni(dir, {}, QStringLiteral("[login]\nadminlist=管理员\n"));
    QVERIFY(!ini.isEmpty());

    // The schema is there already; init-db must find the dialect and apply it again unharmed.
    const SiteCommand init
        = runSiteCommand({ QStringLiteral("init-db"), QStringLiteral("--config"), ini });
    QVERIFY2(init.exitCode == 0, qPrintable(init.err));
    const QString name = QStringLiteral("王_五");
    const SiteCommand add = runSiteCommand({ QStringLiteral("add-user"), name,
        QStringLiteral("口令"), QStringLiteral("--config"), ini });
    QVERIFY2(add.exitCode == 0, qPrintable(add.err));

    SiteProcess site;
    QVERIFY2(site.start(ini), qPrintable(site.error()));
    const QString digest = md5(QStringLiteral("口令"), 32);
    QCOMPARE(fetch(site.baseUrl(), loginQuery(name, digest), kTimeout),
        QStringLiteral("loginok[adminlist:管理员][nowver:1.0]"));
    QCOMPARE(fetch(site.baseUrl(), loginQuery(name, md5(QStringLiteral("口"), 32)), kTimeout),
        QStringLiteral("loginerr-passerr"));
    // "_" matches only itself.
    QCOMPARE(fetch(site.baseUrl(), loginQuery(QStringLiteral("王x五"), digest), kTimeout),
        QStringLiteral("loginerr-needreg"));

    auto connection = m_pg.open();
    if (!connection)
        QFAIL(qPrintable(connection.error().message));
    QVERIFY(execute(*connection,
        QStringLiteral("insert into conf (ver, adminlist, allonoff, offwhy) values "
                       "(?, ?, ?, ?)"),
        { QStringLiteral("2.0"), QString(), 0, QStringLiteral("迁移数据") })
                .ok());
    QCOMPARE(fetch(site.baseUrl(), loginQuery(name, digest), kTimeout),
        QStringLiteral("login[allonoff:0][offwhy:迁移数据]"));
}

void TestQuelvoSitePostgres::passwordFromTheEnvironmentOverridesTheIni()
{
    QUELVO_REQUIRE_POSTGRES(m_pg);
    {
        auto connection = m_pg.open();
        QVERIFY(connection.ok());
        QVERIFY(execute(*connection, QStringLiteral("delete from conf")).ok());
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ini = writeIni(dir, QStringLiteral("wrong"));
    QVERIFY(!ini.isEmpty());
    const QString name = QStringLiteral("环境");
    const QString query = loginQuery(name, md5(QStringLiteral("口令"), 32));
    {
        SiteProcess site;
        QVERIFY2(site.start(ini), qPrintable(site.error()));
        QVERIFY(fetch(site.baseUrl(), query, kTimeout).contains(QStringLiteral("无法连接")));
    }
    qputenv("QUELVO_SITE_DATABASE_PWD", m_pg.settings(dir.path()).serverPassword.toUtf8());
    const SiteCommand add = runSiteCommand({ QStringLiteral("add-user"), name,
        QStringLiteral("口令"), QStringLiteral("--config"), ini });
    SiteProcess site;
    const bool started = site.start(ini);
    qunsetenv("QUELVO_SITE_DATABASE_PWD");
    QVERIFY2(add.exitCode == 0, qPrintable(add.err));
    QVERIFY2(started, qPrintable(site.error()));
    QCOMPARE(fetch(site.baseUrl(), query, kTimeout), QStringLiteral("loginok[nowver:1.0]"));
}

void TestQuelvoSitePostgres::loginsGoOnAfterTheServerDroppedTheKeptConnections()
{
    QUELVO_REQUIRE_POSTGRES(m_pg);
    auto admin = m_pg.open();
    QVERIFY(admin.ok());
    QVERIFY(execute(*admin, QStringLiteral("delete from conf")).ok());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ini = writeIni(dir, {}, QStringLiteral("workers=2\n"));
    QVERIFY(!ini.isEmpty());
    const QString name = QStringLiteral("断线");
    QCOMPARE(runSiteCommand({ QStringLiteral("add-user"), name, QStringLiteral("口令"),
                                QStringLiteral("--config"), ini })
                 .exitCode,
        0);
    // The command's connection (and an earlier test's site's) end a moment after their
    // processes: once they are gone, every connection counted below is the site's.
    QTRY_COMPARE_WITH_TIMEOUT(otherConnections(*admin), 0, kTimeout);
    SiteProcess site;
    QVERIFY2(site.start(ini), qPrintable(site.error()));
    const QString query = loginQuery(name, md5(QStringLiteral("口令"), 32));
    QCOMPARE(fetch(site.baseUrl(), query, kTimeout), QStringLiteral("loginok[nowver:1.0]"));
    // Each worker opens its connection on its own thread as the site starts, and the login
    // needed only the first one ready: on a busy machine the other may still be connecting.
    QTRY_COMPARE_WITH_TIMEOUT(otherConnections(*admin), 2, kTimeout);

    // As a restarted server does: every connection of the site is gone.
    const auto ended = selectValue(*admin,
        QStringLiteral("select count(pg_terminate_backend(pid)) from pg_stat_activity "
                       "where datname = current_database() and pid <> pg_backend_pid()"));
    QVERIFY(ended.ok());
    QCOMPARE(ended->toInt(), 2);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(fetch(site.baseUrl(), query, kTimeout), QStringLiteral("loginok[nowver:1.0]"));
}

void TestQuelvoSitePostgres::loginsBehindALinkGoneSilentAreAnsweredWithinTheBound()
{
    QUELVO_REQUIRE_POSTGRES(m_pg);
    const ServerAddress server = splitAddress(m_pg.address());
    SilentProxy proxy;
    QVERIFY(proxy.start(server.host, server.port.toUShort()));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = QStringLiteral("静默");
    QCOMPARE(runSiteCommand({ QStringLiteral("add-user"), name, QStringLiteral("口令"),
                                QStringLiteral("--config"), writeIni(dir) })
                 .exitCode,
        0);
    const Settings settings = m_pg.settings(dir.path());
    const QString ini = dir.filePath(QStringLiteral("silent.ini"));
    QVERIFY(writeTextFile(ini,
        QStringLiteral("[database]\ntemplate=\"%1\"\naddress=127.0.0.1,%2\nuid=%3\npwd=%4\n"
                       "workers=1\ntimeout_seconds=2\nstatement_timeout_seconds=1\n")
            .arg(m_pg.serverTemplate())
            .arg(proxy.port())
            .arg(settings.serverLogin, settings.serverPassword)));
    SiteProcess site;
    QVERIFY2(site.start(ini), qPrintable(site.error()));
    const QString query = loginQuery(name, md5(QStringLiteral("口令"), 32));
    QCOMPARE(fetch(site.baseUrl(), query, kTimeout), QStringLiteral("loginok[nowver:1.0]"));

    proxy.goSilent();
    // The kept connection's statement ends at its bound; the one worker then opens a new
    // connection, which the silent link does not answer either: both logins are told, neither
    // waits for Tikedit to give up.
    const QString unreachable = QStringLiteral("login【网站暂时无法连接题库服务器】请稍后再试。");
    QCOMPARE(fetch(site.baseUrl(), query, kTimeout), unreachable);
    QCOMPARE(fetch(site.baseUrl(), query, kTimeout), unreachable);
    const QString log = site.stopAndReadLog();
    QCOMPARE(log.count(QStringLiteral("静默 -> dberr")), 2);
}

QTEST_GUILESS_MAIN(TestQuelvoSitePostgres)
#include "tst_quelvo_site_postgres.moc"
