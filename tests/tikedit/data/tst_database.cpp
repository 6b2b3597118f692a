#include "data/database.h"
#include "data/query.h"
#include "data/settings.h"

#include "error_text.h"
#include "postgres_fixture.h"
#include "silent_proxy.h"
#include "sqlite_home_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QTcpServer>
#include <QTest>

namespace {

// A loopback port with nothing listening on it.
int closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

QString pgTemplate(const QString &port, const QString &password)
{
    return QStringLiteral("odbc:DRIVER={PostgreSQL Unicode};SERVER=%1;PORT=%2;UID=%3;PWD=%4;"
                          "DATABASE=postgres;ByteaAsLongVarBinary=1;UseServerSidePrepare=0")
        .arg(qEnvironmentVariable("QUELVO_PG_HOST"), port, qEnvironmentVariable("QUELVO_PG_USER"),
            password);
}

} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT

    PostgresFixture m_pg;

private slots:
    void splitAddressTakesHostAndPort_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::newRow("host and port") << "db.example,25159"
                                       << "db.example"
                                       << "25159";
        QTest::newRow("spaces") << " 10.0.0.1 , 1433 "
                                << "10.0.0.1"
                                << "1433";
        QTest::newRow("no port") << "127.0.0.1"
                                 << "127.0.0.1"
                                 << "1433";
        QTest::newRow("empty port") << "h,"
                                    << "h"
                                    << "1433";
        QTest::newRow("typed text")
            << QStringLiteral("主服务器") << QStringLiteral("主服务器") << "1433";
    }
    void splitAddressTakesHostAndPort()
    {
        QFETCH(QString, address);
        QFETCH(QString, host);
        QFETCH(QString, port);
        const ServerAddress split = splitAddress(address);
        QCOMPARE(split.host, host);
        QCOMPARE(split.port, port);
    }

    void fillTemplateReplacesPlaceholdersOnce()
    {
        const TemplateValues values { "/home/家", "db,25159", "sa", "p{uid}w" };
        QCOMPARE(fillTemplate(QStringLiteral("odbc:DRIVER={FreeTDS};SERVER={host},{port};"
                                             "UID={uid};PWD={pwd};X={address};Y={other}"),
                     values),
            QStringLiteral("odbc:DRIVER={FreeTDS};SERVER=db,25159;UID=sa;PWD={p{uid}}w};"
                           "X=db,25159;Y={other}"));
        QCOMPARE(fillTemplate(QStringLiteral("sqlite:{home}/anguidb.sqlite"), values),
            QStringLiteral("sqlite:/home/家/anguidb.sqlite"));
    }

    void odbcLoginValuesStayOneAttribute()
    {
        const TemplateValues values { {}, "h,1", "us;er", "p}w{;" };
        QCOMPARE(fillTemplate(QStringLiteral("odbc:UID={uid};PWD={pwd};X=1"), values),
            QStringLiteral("odbc:UID={us;er};PWD={p}}w{;};X=1"));
        QCOMPARE(fillTemplate(QStringLiteral("sqlite:{home}/{uid}"), values),
            QStringLiteral("sqlite:/us;er"));
    }

    void passwordWithSeparatorsLogsIn()
    {
        QUELVO_REQUIRE_POSTGRES(m_pg);
        if (PostgresFixture::isSqlServer())
            QSKIP("makes a PostgreSQL role");
        Result<Connection> admin = m_pg.open();
        QVERIFY(admin.ok());
        const QString role = m_pg.databaseName() + QStringLiteral("_user");
        // DDL takes no parameters; the password is a fixed test literal.
        QVERIFY(execute(*admin, QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'a;b}c{d'").arg(role))
                    .ok());
        {
            SqliteHome home;
            Settings settings = m_pg.settings(home.path());
            settings.serverLogin = role;
            settings.serverPassword = QStringLiteral("a;b}c{d");
            Result<Connection> server = openServer(settings, m_pg.address(), 5);
            QVERIFY2(server.ok(), qPrintable(errorText(server)));
        }
        QVERIFY(execute(*admin, QStringLiteral("DROP ROLE %1").arg(role)).ok());
    }

    void openFailuresAreCannotConnect_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<bool>("needsPostgres");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("unknown scheme") << "mysql:x" << false << "sqlite:";
        QTest::newRow("missing server file")
            << "sqlite:/nonexistent/ag2.sqlite" << false << "ag2.sqlite";
        QTest::newRow("missing ODBC driver")
            << "odbc:DRIVER={No Such Driver};SERVER=x" << false << "No Such Driver";
        QTest::newRow("FreeTDS, nothing listening")
            << QStringLiteral("odbc:DRIVER={FreeTDS};SERVER=127.0.0.1,%1;UID=sa;PWD=736;"
                              "DATABASE=ag2;TDS_Version=7.4")
                   .arg(closedPort())
            << false << "FreeTDS";
        QTest::newRow("PostgreSQL, nothing listening")
            << pgTemplate(QString::number(closedPort()), "x") << true << "refused";
        QTest::newRow("PostgreSQL, wrong password")
            << pgTemplate(qEnvironmentVariable("QUELVO_PG_PORT"), "wrong") << true << "password";
    }
    void openFailuresAreCannotConnect()
    {
        QFETCH(QString, connection);
        QFETCH(bool, needsPostgres);
        QFETCH(QString, mentions);
        if (needsPostgres)
            QUELVO_REQUIRE_POSTGRES(m_pg);
        const QStringList before = QSqlDatabase::connectionNames();
        OpenOptions options;
        options.timeoutSeconds = 2;
        const Result<Connection> opened = Connection::open(connection, options);
        QVERIFY(!opened.ok());
        QCOMPARE(opened.error().number, kErrorCannotConnect);
        QVERIFY2(opened.error().message.contains(mentions, Qt::CaseInsensitive),
            qPrintable(opened.error().message));
        QCOMPARE(QSqlDatabase::connectionNames(), before);
        QVERIFY(!QFile::exists(QStringLiteral("/nonexistent/ag2.sqlite")));
    }

    void silentServerTimesOut()
    {
        // Accepts the connection but never answers, like a server that hangs.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        OpenOptions options;
        options.timeoutSeconds = 1;
        const Result<Connection> opened = Connection::open(
            QStringLiteral("odbc:DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=%1;UID=a;"
                           "PWD=b;DATABASE=ag2;ByteaAsLongVarBinary=1;UseServerSidePrepare=0")
                .arg(silent.serverPort()),
            options);
        QVERIFY(!opened.ok());
        QCOMPARE(opened.error().number, kErrorCannotConnect);
        QVERIFY2(opened.error().message.contains(QStringLiteral("timeout")),
            qPrintable(opened.error().message));
    }

    void connectionIsRemovedWhenDropped()
    {
        SqliteHome home;
        QString name;
        {
            Result<Connection> local = home.openLocal();
            QVERIFY(local.ok());
            name = local->name();
            QVERIFY(QSqlDatabase::contains(name));
            Connection moved = std::move(local).value();
            QCOMPARE(moved.name(), name);
            QVERIFY(moved.database().isOpen());
        }
        QVERIFY(!QSqlDatabase::contains(name));
    }

    void everyConnectionHasItsOwnName()
    {
        SqliteHome home;
        Result<Connection> first = home.openLocal();
        Result<Connection> second = home.openLocal();
        QVERIFY(first.ok() && second.ok());
        QVERIFY(first->name() != second->name());
    }

    void openLocalCreatesDatabaseOnce()
    {
        SqliteHome home;
        const QString file = home.filePath(QStringLiteral("anguidb.sqlite"));
        QVERIFY(!QFile::exists(file));
        {
            Result<Connection> local = home.openLocal();
            QVERIFY2(local.ok(), qPrintable(errorText(local)));
            QCOMPARE(local->dialect(), Dialect::Sqlite);
            QVERIFY(insertRow(*local, QStringLiteral("alltype"),
                { { QStringLiteral("mantype"), QStringLiteral("数学") } })
                        .ok());
        }
        QVERIFY(QFile::exists(file));
        Result<Connection> again = home.openLocal();
        QVERIFY(again.ok());
        const Result<QVariant> count
            = selectValue(*again, QStringLiteral("SELECT COUNT(*) FROM alltype"));
        QVERIFY(count.ok());
        QCOMPARE(count->toInt(), 1);
    }

    void openLocalReportsAFileThatIsNoDatabase()
    {
        SqliteHome home;
        const QString path = home.filePath(QStringLiteral("anguidb.sqlite"));
        QFile garbage(path);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, 'x'));
        garbage.close();
        const Result<Connection> local = home.openLocal();
        QVERIFY(!local.ok());
        QCOMPARE(local.error().number, kErrorCannotConnect);
        QVERIFY2(
            local.error().message.startsWith(QStringLiteral("本地数据库文件 ")
                + QDir::toNativeSeparators(path) + QStringLiteral(" 不是数据库文件或已经损坏")),
            qPrintable(local.error().message));
        QVERIFY(garbage.open(QIODevice::ReadOnly));
        QCOMPARE(garbage.readAll(), QByteArray(4096, 'x')); // never overwritten
    }

    void openLocalGivesAnEmptyFileTheSchema()
    {
        SqliteHome home;
        QFile empty(home.filePath(QStringLiteral("anguidb.sqlite")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        Result<Connection> local = home.openLocal();
        QVERIFY2(local.ok(), qPrintable(errorText(local)));
        const Result<QVariant> count
            = selectValue(*local, QStringLiteral("SELECT COUNT(*) FROM timu"));
        QVERIFY2(count.ok(), qPrintable(errorText(count)));
        QCOMPARE(count->toInt(), 0);
    }

    void openLocalReportsUncreatableFolder()
    {
        SqliteHome home;
        QFile blocker(home.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Settings settings = home.settings();
        settings.localTemplate = QStringLiteral("sqlite:{home}/blocker/sub/anguidb.sqlite");
        const Result<Connection> local = openLocal(settings);
        QVERIFY(!local.ok());
        QCOMPARE(local.error().number, kErrorCannotConnect);
    }

    void openServerNeverCreatesMissingSqliteServer()
    {
        SqliteHome home;
        const Result<Connection> server
            = openServer(home.settings(), QStringLiteral("127.0.0.1,1"));
        QVERIFY(!server.ok());
        QCOMPARE(server.error().number, kErrorCannotConnect);
        QVERIFY(!QFile::exists(home.filePath(QStringLiteral("servers/ag2-127.0.0.1-1.sqlite"))));

        QVERIFY(home.createServer(QStringLiteral("127.0.0.1,1")).ok());
        QVERIFY(openServer(home.settings(), QStringLiteral("127.0.0.1,1")).ok());
    }

    // A bound is what matters here, not speed: each wait must end long before the 30 s it would
    // take unbounded, and say why.
    void lockHeldByAnotherSessionEndsAtTheBound_data()
    {
        QTest::addColumn<QString>("extraOptions");
        QTest::newRow("time-out in the start-up message") << QString();
        QTest::newRow("template with its own libpq options")
            << QStringLiteral(";pqopt={application_name=tikedit}");
    }

    void lockHeldByAnotherSessionEndsAtTheBound()
    {
        QUELVO_REQUIRE_POSTGRES(m_pg);
        QFETCH(QString, extraOptions);
        const bool sqlServer = PostgresFixture::isSqlServer();
        if (sqlServer && !extraOptions.isEmpty())
            QSKIP("libpq options");
        SqliteHome home;
        Result<Connection> holder = m_pg.open();
        QVERIFY(holder.ok());
        auto held = Transaction::begin(*holder);
        QVERIFY(held.ok());
        QVERIFY(execute(*holder,
            sqlServer ? QStringLiteral("SELECT COUNT(*) FROM users WITH (TABLOCKX, HOLDLOCK)")
                      : QStringLiteral("LOCK TABLE users IN ACCESS EXCLUSIVE MODE"))
                    .ok());

        Settings settings = m_pg.settings(home.path());
        settings.statementTimeoutSeconds = 1;
        settings.serverTemplate += extraOptions;
        Result<Connection> server = openServer(settings, m_pg.address());
        QVERIFY2(server.ok(), qPrintable(errorText(server)));
        QElapsedTimer clock;
        clock.start();
        const Result<QVariant> count
            = selectValue(*server, QStringLiteral("select count(*) from users"));
        QVERIFY(clock.elapsed() < 10000);
        QVERIFY(!count.ok());
        QCOMPARE(count.error().number, kErrorNetwork);
        QVERIFY(!count.error().linkLost); // a wait, not a broken link: not worth a retry
        // The server's own time-out, with its text (on SQL Server the lock time-out, or FreeTDS's
        // query time-out, whichever of the two equal bounds strikes first).
        QVERIFY2(count.error().message.contains(QStringLiteral("statement timeout"))
                || count.error().message.contains(QStringLiteral("Lock request time out"))
                || count.error().message.contains(QStringLiteral("Timeout expired")),
            qPrintable(count.error().message));
        // The connection is still good for the next statement.
        QVERIFY(selectValue(*server, QStringLiteral("select count(*) from alltype")).ok());
    }

    void silentLinkEndsAtTheBound()
    {
        QUELVO_REQUIRE_POSTGRES(m_pg);
        SqliteHome home;
        const ServerAddress real = splitAddress(m_pg.address());
        SilentProxy proxy;
        QVERIFY(proxy.start(real.host, real.port.toUShort()));
        Settings settings = m_pg.settings(home.path());
        settings.statementTimeoutSeconds = 1;
        Result<Connection> server
            = openServer(settings, QStringLiteral("127.0.0.1,%1").arg(proxy.port()));
        QVERIFY2(server.ok(), qPrintable(errorText(server)));
        QVERIFY(selectValue(*server, QStringLiteral("select 1")).ok());

        proxy.goSilent();
        QElapsedTimer clock;
        clock.start();
        const Result<QVariant> stuck = selectValue(*server, QStringLiteral("select 2"));
        QVERIFY(clock.elapsed() < 10000);
        QVERIFY(!stuck.ok());
        QCOMPARE(stuck.error().number, kErrorNetwork);
        QVERIFY2(stuck.error().message.startsWith(QStringLiteral("服务器在 4 秒内没有回应")),
            qPrintable(stuck.error().message));
        // Given up: later statements fail at once instead of waiting again.
        clock.restart();
        QCOMPARE(execute(*server, QStringLiteral("select 3")).error().number, kErrorNetwork);
        QVERIFY(clock.elapsed() < 1000);
    }

    void localLockWaitIsShort()
    {
        SqliteHome home;
        QVERIFY(home.openLocal().ok());
        Result<Connection> holder = home.openLocal();
        QVERIFY(holder.ok());
        QVERIFY(execute(*holder, QStringLiteral("BEGIN EXCLUSIVE")).ok());
        Result<Connection> local = home.openLocal();
        QElapsedTimer clock;
        clock.start();
        const Result<QVariant> count = local
            ? selectValue(*local, QStringLiteral("select count(*) from timu"))
            : Result<QVariant>(local.error());
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!count.ok());
        QCOMPARE(count.error().number, kErrorNetwork);
        QVERIFY2(count.error().message.contains(QStringLiteral("locked")),
            qPrintable(count.error().message));
        // A lock wait that ran out is no lost link: whoever retries lost links does not wait again.
        QVERIFY(!count.error().linkLost);
        QVERIFY(execute(*holder, QStringLiteral("ROLLBACK")).ok());
    }

    void openServerUsesTemplateAndLogin()
    {
        QUELVO_REQUIRE_POSTGRES(m_pg);
        SqliteHome home;
        Result<Connection> server = openServer(m_pg.settings(home.path()), m_pg.address());
        QVERIFY2(server.ok(), qPrintable(errorText(server)));
        QCOMPARE(server->dialect(),
            PostgresFixture::isSqlServer() ? Dialect::SqlServer : Dialect::PostgreSql);

        Settings wrong = m_pg.settings(home.path());
        wrong.serverPassword = QStringLiteral("wrong");
        const Result<Connection> refused = openServer(wrong, m_pg.address(), 2);
        QVERIFY(!refused.ok());
        QCOMPARE(refused.error().number, kErrorCannotConnect);
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
