#include "data/server_list.h"
#include "data/settings.h"

#include <QTest>

class TestServerList : public QObject
{
    Q_OBJECT

private:
    static ServerList distinctServers()
    {
        // Four different addresses, so the test sees which line a rule picked.
        return { QStringLiteral("m1,25159"), QStringLiteral("m2,25159"), QStringLiteral("b1,18768"),
            QStringLiteral("b2,18768") };
    }

private slots:
    void chooseServerFollowsRulesInOrder_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("address");
        QTest::newRow("main line 1") << QStringLiteral("主服务器1线 - 甲址") << "m1,25159";
        QTest::newRow("main line 2") << QStringLiteral("主服务器2线 - 甲址") << "m2,25159";
        QTest::newRow("backup line 1") << QStringLiteral("备服务器1线 - 乙址") << "b1,18768";
        QTest::newRow("backup line 2") << QStringLiteral("备服务器2线 - 乙址") << "b2,18768";
        QTest::newRow("login box initial text") << kLoginServerBoxText << "m1,25159";
        QTest::newRow("main with 1 and 2: rule 1 first") << QStringLiteral("主21") << "m1,25159";
        QTest::newRow("backup with 1 and 2") << QStringLiteral("备2-1") << "b1,18768";
        QTest::newRow("main without digit is typed text")
            << QStringLiteral("主服务器") << QStringLiteral("主服务器");
        QTest::newRow("both 主 and 备 with 2: main wins") << QStringLiteral("备主2") << "m2,25159";
        QTest::newRow("typed address with digits") << "127.0.0.1,1433"
                                                   << "127.0.0.1,1433";
        QTest::newRow("typed host") << "db.example.org,5000"
                                    << "db.example.org,5000";
        QTest::newRow("empty box") << QString() << "127.0.0.1";
    }
    void chooseServerFollowsRulesInOrder()
    {
        QFETCH(QString, box);
        QFETCH(QString, address);
        QCOMPARE(chooseServer(box, distinctServers()), address);
    }

    void startupListSharesAddressPerLocation()
    {
        Settings settings;
        settings.mainHost = QStringLiteral("main.example");
        settings.backupHost = QStringLiteral("backup.example");
        const ServerList servers = ServerList::fromSettings(settings);
        QCOMPARE(servers.addresses(),
            QStringList({ "main.example,25159", "main.example,25159", "backup.example,18768",
                "backup.example,18768" }));
    }

    void announcementsReplaceBothLines()
    {
        ServerList servers = distinctServers();
        servers.setMain(QStringLiteral("new-main,1"));
        servers.setBackup(QStringLiteral("new-backup,2"));
        QCOMPARE(servers.addresses(),
            QStringList({ "new-main,1", "new-main,1", "new-backup,2", "new-backup,2" }));
    }

    void displayTextNamesFirstMatchingEntry_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shown");
        QTest::newRow("shared main address shows line 1")
            << "main,25159" << QStringLiteral("主服务器1线 - 甲址");
        QTest::newRow("shared backup address shows line 1")
            << "backup,18768" << QStringLiteral("备服务器1线 - 乙址");
        QTest::newRow("unknown address shows itself") << "10.0.0.9,1433"
                                                      << "10.0.0.9,1433";
        QTest::newRow("empty address") << QString() << QString();
    }
    void displayTextNamesFirstMatchingEntry()
    {
        QFETCH(QString, address);
        QFETCH(QString, shown);
        ServerList servers;
        servers.setMain(QStringLiteral("main,25159"));
        servers.setBackup(QStringLiteral("backup,18768"));
        QCOMPARE(serverDisplayText(address, servers), shown);
    }

    void displayTextFindsSecondLineWhenItDiffers()
    {
        QCOMPARE(serverDisplayText(QStringLiteral("m2,25159"), distinctServers()),
            QStringLiteral("主服务器2线 - 甲址"));
        QCOMPARE(serverDisplayText(QStringLiteral("b2,18768"), distinctServers()),
            QStringLiteral("备服务器2线 - 乙址"));
    }

    void syncAddressesUseBackupHost()
    {
        Settings settings;
        settings.backupHost = QStringLiteral("backup.example");
        QCOMPARE(syncServerAddresses(settings),
            QStringList({ "backup.example,52641", "backup.example,36109", "127.0.0.1,1433" }));
    }
};

QTEST_GUILESS_MAIN(TestServerList)
#include "tst_server_list.moc"
