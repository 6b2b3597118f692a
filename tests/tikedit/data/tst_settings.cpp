#include "data/settings.h"
#include "data/text_codec.h"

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

    void badValuesKeepTheDefaultAndAreNamed_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("message");
        const auto bad = [](const char *section, const char *key, const char *value,
                             const char *why, const char *fallback) {
            return QStringLiteral(
                "tikedit.ini 的设置 [%1] %2 的值“%3”无效（%4），已改用默认值 %5。")
                .arg(QLatin1String(section), QLatin1String(key), QString::fromUtf8(value),
                    QString::fromUtf8(why), QString::fromUtf8(fallback));
        };
        QTest::newRow("zero time-out")
            << QStringLiteral("[website]\ntimeout_seconds=0\n")
            << bad("website", "timeout_seconds", "0", "应为 1 到 3600 的整数", "30");
        QTest::newRow("negative time-out")
            << QStringLiteral("[website]\ntimeout_seconds=-5\n")
            << bad("website", "timeout_seconds", "-5", "应为 1 到 3600 的整数", "30");
        QTest::newRow("time-out that would overflow")
            << QStringLiteral("[website]\ntimeout_seconds=2147484\n")
            << bad("website", "timeout_seconds", "2147484", "应为 1 到 3600 的整数", "30");
        QTest::newRow("statement time-out not a number")
            << QStringLiteral("[database]\nstatement_timeout_seconds=soon\n")
            << bad("database", "statement_timeout_seconds", "soon", "应为 1 到 3600 的整数", "30");
        QTest::newRow("port not a number")
            << QStringLiteral("[servers]\nbackup_port=not-a-number\n")
            << bad("servers", "backup_port", "not-a-number", "应为 1 到 65535 的整数", "18768");
        QTest::newRow("port out of range")
            << QStringLiteral("[servers]\nmain_port=70000\n")
            << bad("servers", "main_port", "70000", "应为 1 到 65535 的整数", "25159");
        QTest::newRow("template without its kind")
            << QStringLiteral("[database]\nlocal=anguidb.sqlite\n")
            << bad("database", "local", "anguidb.sqlite", "应以 sqlite: 或 odbc: 开头",
                   "sqlite:{home}/anguidb.sqlite");
        QTest::newRow("website that is no web address")
            << QStringLiteral("[website]\nurl=ftp://files.example\n")
            << bad("website", "url", "ftp://files.example", "应为 http:// 或 https:// 开头的网址",
                   "http://www.quelvo.cn");
        QTest::newRow("keyid constant of five digits")
            << QStringLiteral("[website]\nkeyid_constant=12345\n")
            << bad("website", "keyid_constant", "12345", "应为四位数字", "7391");
        QTest::newRow("unknown code page")
            << QStringLiteral("[service]\nansi_code_page=NO-SUCH-PAGE\n")
            << unknownCodePageMessage(QStringLiteral("NO-SUCH-PAGE"));
    }

    void badValuesKeepTheDefaultAndAreNamed()
    {
        QFETCH(QString, ini);
        SqliteHome home;
        home.writeIni(ini);
        const Settings settings = loadSettings(home.path());
        QTEST(settings.problems.join(QLatin1Char('|')), "message");
        const Settings defaults;
        QCOMPARE(settings.httpTimeoutSeconds, defaults.httpTimeoutSeconds);
        QCOMPARE(settings.statementTimeoutSeconds, defaults.statementTimeoutSeconds);
        QCOMPARE(settings.mainPort, defaults.mainPort);
        QCOMPARE(settings.localTemplate, defaults.localTemplate);
        QCOMPARE(settings.websiteUrl, defaults.websiteUrl);
        QCOMPARE(settings.keyidConstant, defaults.keyidConstant);
    }

    void goodValuesRaiseNoProblem()
    {
        SqliteHome home;
        home.writeIni(QStringLiteral("[website]\ntimeout_seconds=3600\nkeyid_constant=0001\n"
                                     "[database]\nstatement_timeout_seconds=1\n"
                                     "[servers]\nmain_port=65535\n"
                                     "[service]\nansi_code_page=Big5\n"));
        const Settings settings = loadSettings(home.path());
        QVERIFY2(settings.problems.isEmpty(), qPrintable(settings.problems.join('\n')));
        QCOMPARE(settings.httpTimeoutSeconds, 3600);
        QCOMPARE(settings.statementTimeoutSeconds, 1);
        QCOMPARE(settings.mainPort, 65535);
        QCOMPARE(settings.keyidConstant, QStringLiteral("0001"));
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
