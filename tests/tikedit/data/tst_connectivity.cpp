#include "data/connectivity.h"
#include "data/query.h"
#include "data/row_batches.h"

#include "postgres_fixture.h"
#include "sqlite_home_fixture.h"

#include <QFile>
#include <QTcpServer>
#include <QTest>

class TestConnectivity : public QObject
{
    Q_OBJECT

    PostgresFixture m_pg;

private slots:
    void failureMessageText_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("no error")
            << 0
            << QStringLiteral("【Quelvo】 尝试连接服务器失败(0 "
                              "题库0)，建议尝试连接另一个地址的服务器，请重试一下登录。");
        QTest::newRow("cannot connect")
            << 3704
            << QStringLiteral("【Quelvo】 尝试连接服务器失败(3704[数据库无法连接] "
                              "题库0)，建议尝试连接另一个地址的服务器，请重试一下登录。");
        QTest::newRow("network") << 3043
                                 << QStringLiteral(
                                        "【Quelvo】 尝试连接服务器失败(3043[磁盘或网络错误] "
                                        "题库0)，建议尝试连接另一个地址的服务器，请重试一下登录。");
        QTest::newRow("driver number")
            << 1
            << QStringLiteral("【Quelvo】 尝试连接服务器失败(1 "
                              "题库0)，建议尝试连接另一个地址的服务器，请重试一下登录。");
    }
    void failureMessageText()
    {
        QFETCH(int, number);
        QFETCH(QString, message);
        QCOMPARE(connectivityFailureMessage(number, 0), message);
    }

    void serverThatIsDownFailsWithCannotConnect()
    {
        SqliteHome home;
        // Nothing is listening here, and the login time-out keeps the wait bounded.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        const QString address = QStringLiteral("127.0.0.1,%1").arg(probe.serverPort());
        probe.close();
        Settings settings = home.settings();
        settings.serverTemplate = QStringLiteral(
            "odbc:DRIVER={PostgreSQL Unicode};SERVER={host};PORT={port};UID={uid};PWD={pwd};"
            "DATABASE=ag2;ByteaAsLongVarBinary=1;UseServerSidePrepare=0");
        const ConnectivityResult result = testConnectivity(settings, address);
        QVERIFY(!result.reachable);
        QCOMPARE(result.errorNumber, kErrorCannotConnect);
        QCOMPARE(result.bankCount, 0);
        QVERIFY(!result.server.has_value());
        QVERIFY(result.failureMessage().contains(QStringLiteral("(3704[数据库无法连接] 题库0)")));
    }

    void serverWithoutBanksFails_data()
    {
        QTest::addColumn<bool>("postgres");
        QTest::newRow("sqlite") << false;
        QTest::newRow("postgresql") << true;
    }
    void serverWithoutBanksFails()
    {
        QFETCH(bool, postgres);
        SqliteHome home;
        Settings settings = home.settings();
        QString address = QStringLiteral("127.0.0.1,7");
        if (postgres) {
            QUELVO_REQUIRE_POSTGRES(m_pg);
            settings = m_pg.settings(home.path());
            address = m_pg.address();
            Result<Connection> db = m_pg.open();
            QVERIFY(db.ok() && execute(*db, QStringLiteral("DELETE FROM alltype")).ok());
        } else {
            QVERIFY(home.createServer(address).ok());
        }
        const ConnectivityResult result = testConnectivity(settings, address);
        QVERIFY(!result.reachable);
        QCOMPARE(result.errorNumber, 0);
        QCOMPARE(result.bankCount, 0);
        QVERIFY(result.server.has_value());
        QCOMPARE(result.failureMessage(), connectivityFailureMessage(0, 0));
    }

    void serverWithBanksIsReachableAndStaysOpen()
    {
        SqliteHome home;
        const QString address = QStringLiteral("127.0.0.1,8");
        {
            Result<Connection> server = home.createServer(address);
            QVERIFY(server.ok());
            QVERIFY(
                insertRowBatches(*server, QStringLiteral("alltype"), { QStringLiteral("mantype") },
                    { { QStringLiteral("数学") }, { QStringLiteral("语文") } })
                    .ok());
        }
        ConnectivityResult result = testConnectivity(home.settings(), address);
        QVERIFY(result.reachable);
        QCOMPARE(result.errorNumber, 0);
        QCOMPARE(result.bankCount, 2);
        QVERIFY(result.server.has_value());
        QCOMPARE(
            selectValue(*result.server, QStringLiteral("SELECT COUNT(*) FROM users"))->toInt(), 0);
    }

    void brokenLocalDatabaseDoesNotStopTheTest()
    {
        SqliteHome home;
        const QString address = QStringLiteral("127.0.0.1,9");
        {
            Result<Connection> server = home.createServer(address);
            QVERIFY(server.ok());
            QVERIFY(insertRow(*server, QStringLiteral("alltype"),
                { { QStringLiteral("mantype"), QStringLiteral("x") } })
                        .ok());
        }
        Settings settings = home.settings();
        QFile blocker(home.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        settings.localTemplate = QStringLiteral("sqlite:{home}/blocker/anguidb.sqlite");
        const ConnectivityResult reachable = testConnectivity(settings, address);
        QVERIFY(reachable.reachable);
        QCOMPARE(reachable.errorNumber, kErrorCannotConnect);

        // The local failure is the last error when the server has no banks.
        {
            Result<Connection> server = home.createServer(address);
            QVERIFY(server.ok() && execute(*server, QStringLiteral("DELETE FROM alltype")).ok());
        }
        const ConnectivityResult empty = testConnectivity(settings, address);
        QVERIFY(!empty.reachable);
        QCOMPARE(empty.errorNumber, kErrorCannotConnect);
    }

    void serverWithoutTablesReportsDriverNumber()
    {
        SqliteHome home;
        const QString address = QStringLiteral("127.0.0.1,10");
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("servers"))));
        QFile empty(home.filePath(QStringLiteral("servers/ag2-127.0.0.1-10.sqlite")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        const ConnectivityResult result = testConnectivity(home.settings(), address);
        QVERIFY(!result.reachable);
        QCOMPARE(result.bankCount, 0);
        QVERIFY(result.errorNumber != 0);
        QVERIFY(result.errorNumber != kErrorCannotConnect);
    }
};

QTEST_GUILESS_MAIN(TestConnectivity)
#include "tst_connectivity.moc"
