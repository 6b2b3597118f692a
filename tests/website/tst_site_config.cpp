#include "site_config.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes text as a person would type it (UTF-8, values unquoted unless written so).
QString writeIni(const QTemporaryDir &dir, const QString &text)
{
    const QString path = dir.filePath(QStringLiteral("quelvo-site.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        return {};
    return path;
}

} // namespace

// quelvo-site's INI file as loadSiteConfig reads it.
class TestSiteConfig : public QObject
{
    Q_OBJECT

private slots:
    void missingFileGivesTheDefaults();
    void valuesAreReadAndPathsTakenFromTheIniFolder();
    void valuesOutOfRangeAreReportedAndDefaulted_data();
    void valuesOutOfRangeAreReportedAndDefaulted();
    void environmentPasswordWins();
};

void TestSiteConfig::missingFileGivesTheDefaults()
{
    QTemporaryDir dir;
    const SiteConfig config = loadSiteConfig(dir.filePath(QStringLiteral("none.ini")));
    QVERIFY(config.problems.isEmpty());
    QCOMPARE(config.listenAddress, QStringLiteral("127.0.0.1"));
    QCOMPARE(config.port, 8080);
    QCOMPARE(config.databaseHome, dir.path());
    QCOMPARE(config.recordsFile, dir.filePath(QStringLiteral("quelvo-site-records.jsonl")));
    QVERIFY(config.workers >= 1);
    // Every wait on the database ends well before Tikedit's 30 s fetch gives up.
    QVERIFY(config.databaseTimeoutSeconds > 0 && config.databaseTimeoutSeconds < 30);
    QVERIFY(config.statementTimeoutSeconds > 0 && config.statementTimeoutSeconds < 30);
    QVERIFY(config.requestTimeoutSeconds > 0 && config.requestTimeoutSeconds < 30);
}

void TestSiteConfig::valuesAreReadAndPathsTakenFromTheIniFolder()
{
    QTemporaryDir dir;
    const SiteConfig config = loadSiteConfig(writeIni(dir,
        QStringLiteral("[listen]\naddress= ::1 \nport=0\n"
                       "[database]\ntemplate=\"odbc:DRIVER={X};SERVER={host};PWD={pwd}\"\n"
                       "home=servers\nstatement_timeout_seconds=4\nworkers=3\n"
                       "[login]\nopen=no\noffwhy=维护\n[records]\nfile=log/r.jsonl\n")));
    QVERIFY2(config.problems.isEmpty(), qPrintable(config.problems.join(QLatin1Char('\n'))));
    QCOMPARE(config.listenAddress, QStringLiteral("::1"));
    QCOMPARE(config.port, 0);
    QCOMPARE(config.databaseTemplate, QStringLiteral("odbc:DRIVER={X};SERVER={host};PWD={pwd}"));
    QCOMPARE(config.databaseHome, dir.filePath(QStringLiteral("servers")));
    QCOMPARE(config.statementTimeoutSeconds, 4);
    QCOMPARE(config.workers, 3);
    QVERIFY(!config.serviceOpen);
    QCOMPARE(config.offwhy, QStringLiteral("维护"));
    QCOMPARE(config.recordsFile, dir.filePath(QStringLiteral("log/r.jsonl")));
}

void TestSiteConfig::valuesOutOfRangeAreReportedAndDefaulted_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("fallback");
    const auto row = [](const char *name, const char *section, const char *key, const char *value,
                         const char *fallback) {
        QTest::newRow(name) << QString::fromUtf8(section) << QString::fromUtf8(key)
                            << QString::fromUtf8(value) << QString::fromUtf8(fallback);
    };
    row("port over 65535", "listen", "port", "99999", "8080");
    row("port not a number", "listen", "port", "80a", "8080");
    row("port negative", "listen", "port", "-1", "8080");
    row("address not an IP", "listen", "address", "localhost:80", "127.0.0.1");
    row("idle time-out 0", "listen", "idle_timeout_seconds", "0", "30");
    row("request time-out 0", "listen", "request_timeout_seconds", "0", "10");
    row("no connections", "listen", "max_connections", "0", "512");
    row("unknown template", "database", "template", "mysql:ag2",
        "sqlite:{home}/servers/ag2-{host}-{port}.sqlite");
    row("address port out of range", "database", "address", "\"db.example,70000\"",
        "ag2-main.quelvo.cn,25159");
    row("time-out 0", "database", "timeout_seconds", "0", "5");
    row("time-out overflowing", "database", "timeout_seconds", "2147484", "5");
    row("statement time-out 0", "database", "statement_timeout_seconds", "0", "5");
    row("no workers", "database", "workers", "0", "");
    row("empty check constant", "keyid", "constant", "", "7391");
    row("tolerance over 30 minutes", "keyid", "tolerance_minutes", "31", "5");
    row("open neither true nor false", "login", "open", "maybe", "true");
    row("a bracket that would end the token", "login", "ser1", "10.0.0.1]x", "");
    row("record cap 0", "records", "max_kilobytes", "0", "65536");
    row("keeping no rotated file", "records", "keep", "0", "5");
}

void TestSiteConfig::valuesOutOfRangeAreReportedAndDefaulted()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, fallback);
    QTemporaryDir dir;
    const SiteConfig defaults = loadSiteConfig(dir.filePath(QStringLiteral("none.ini")));
    const SiteConfig config
        = loadSiteConfig(writeIni(dir, QStringLiteral("[%1]\n%2=%3\n").arg(section, key, value)));
    QCOMPARE(config.problems.size(), 1);
    const QString problem = config.problems.first();
    QVERIFY2(problem.contains(QStringLiteral("[%1] %2 的值【%3】无效")
                                  .arg(section, key, QString(value).remove(QLatin1Char('"')))),
        qPrintable(problem));
    QVERIFY2(problem.contains(QStringLiteral("改用默认值【%1").arg(fallback)), qPrintable(problem));
    // The default really is what is used.
    QCOMPARE(config.port, defaults.port);
    QCOMPARE(config.listenAddress, defaults.listenAddress);
    QCOMPARE(config.idleTimeoutSeconds, defaults.idleTimeoutSeconds);
    QCOMPARE(config.requestTimeoutSeconds, defaults.requestTimeoutSeconds);
    QCOMPARE(config.databaseTimeoutSeconds, defaults.databaseTimeoutSeconds);
    QCOMPARE(config.statementTimeoutSeconds, defaults.statementTimeoutSeconds);
    QCOMPARE(config.databaseTemplate, defaults.databaseTemplate);
    QCOMPARE(config.databaseAddress, defaults.databaseAddress);
    QCOMPARE(config.keyidConstant, defaults.keyidConstant);
    QCOMPARE(config.ser1, defaults.ser1);
    QCOMPARE(config.serviceOpen, defaults.serviceOpen);
}

void TestSiteConfig::environmentPasswordWins()
{
    QTemporaryDir dir;
    const QString ini = writeIni(dir, QStringLiteral("[database]\npwd=from-file\n"));
    QVERIFY(qputenv(kDatabasePwdVariable, "from-environment"));
    const SiteConfig config = loadSiteConfig(ini);
    qunsetenv(kDatabasePwdVariable);
    QCOMPARE(config.databasePwd, QStringLiteral("from-environment"));
    QCOMPARE(loadSiteConfig(ini).databasePwd, QStringLiteral("from-file"));
}

QTEST_GUILESS_MAIN(TestSiteConfig)
#include "tst_site_config.moc"
