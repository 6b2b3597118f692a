#include "data/settings.h"

#include "sqlite_home_fixture.h"

#include <QTest>

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void defaultsWithoutIni()
    {
        SqliteHome home;
        const Settings settings = loadSettings(home.path());
        QCOMPARE(settings.homeFolder, home.path());
        QCOMPARE(settings.mainAddress(), QStringLiteral("ag2-main.quelvo.cn,25159"));
        QCOMPARE(settings.backupAddress(), QStringLiteral("ag2-backup.quelvo.cn,18768"));
        QCOMPARE(settings.serverLogin, QStringLiteral("sa"));
        QCOMPARE(settings.serverPassword, QStringLiteral("736"));
        QCOMPARE(settings.localTemplate, QStringLiteral("sqlite:{home}/anguidb.sqlite"));
        QVERIFY(settings.serverTemplate.startsWith(QStringLiteral("odbc:DRIVER={FreeTDS};")));
        QVERIFY(settings.serverTemplate.contains(QStringLiteral("ClientCharset=UTF-8")));
        QCOMPARE(settings.httpTimeoutSeconds, 30);
        QCOMPARE(settings.keyidConstant.size(), 4);
        QVERIFY(settings.shopUrl.startsWith(QStringLiteral("https://")));
        QCOMPARE(settings.closedBypassAccount, QStringLiteral("甲乙丙"));
        QCOMPARE(settings.ansiCodePage, QStringLiteral("GBK"));
        QVERIFY(!settings.buypass.isEmpty());
        QVERIFY(!settings.operatorContact.isEmpty());
    }

    void iniOverridesAndKeepsTheRest()
    {
        SqliteHome home;
        home.writeIni(QStringLiteral("[servers]\n"
                                     "main_host=10.1.1.1\n"
                                     "main_port=1500\n"
                                     "backup_port=not-a-number\n"
                                     "password=secret\n"
                                     "[website]\n"
                                     "url=http://127.0.0.1:8123/\n"
                                     "timeout_seconds=3\n"
                                     "[service]\n"
                                     "operator_contact=021-5555\n"
                                     "buypass=买码\n"));
        const Settings settings = loadSettings(home.path());
        QCOMPARE(settings.mainAddress(), QStringLiteral("10.1.1.1,1500"));
        QCOMPARE(settings.backupAddress(), QStringLiteral("ag2-backup.quelvo.cn,18768"));
        QCOMPARE(settings.serverPassword, QStringLiteral("secret"));
        QCOMPARE(settings.serverLogin, QStringLiteral("sa"));
        QCOMPARE(settings.websiteUrl, QStringLiteral("http://127.0.0.1:8123"));
        // Messages name the site that is really used when only its URL is configured.
        QCOMPARE(settings.websiteHost, QStringLiteral("127.0.0.1:8123"));
        QCOMPARE(settings.httpTimeoutSeconds, 3);
        QCOMPARE(settings.operatorContact, QStringLiteral("021-5555"));
        QCOMPARE(settings.buypass, QStringLiteral("买码"));
    }

    void explicitWebsiteHostWins()
    {
        SqliteHome home;
        home.writeIni(QStringLiteral("[website]\nurl=http://127.0.0.1:9\nhost=www.example.cn\n"
                                     "[servers]\nmain_host=a, b\n"
                                     "[database]\nserver=\"odbc:DRIVER={PostgreSQL Unicode};"
                                     "SERVER={host};PORT={port};DATABASE=ag2\"\n"));
        const Settings settings = loadSettings(home.path());
        QCOMPARE(settings.websiteHost, QStringLiteral("www.example.cn"));
        QCOMPARE(settings.mainHost, QStringLiteral("a,b"));
        // Quoted, so the ";" of the connection string survive the INI syntax.
        QCOMPARE(settings.serverTemplate,
            QStringLiteral("odbc:DRIVER={PostgreSQL Unicode};SERVER={host};PORT={port};"
                           "DATABASE=ag2"));
    }

    void loadingNeverWritesTheIni()
    {
        SqliteHome home;
        loadSettings(home.path());
        QVERIFY(!QFile::exists(home.filePath(QLatin1String(kSettingsFileName))));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
