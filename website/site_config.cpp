#include "site_config.h"

#include "data/ini_values.h"
#include "data/settings.h"
#include "escaped_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QSettings>
#include <QThread>

namespace {

// Reads keys of one INI file, keeping each default when the written value is out of range and
// saying so in problems.
class IniReader
{
public:
    IniReader(const QString &path, QStringList &problems)
        : m_ini(path, QSettings::IniFormat)
        , m_path(path)
        , m_problems(problems)
    { }

    bool has(const char *key) const { return m_ini.contains(QLatin1String(key)); }

    QString raw(const char *key) const
    {
        QString value;
        readIniText(m_ini, key, value);
        return value;
    }

    void text(const char *key, QString &target) const { readIniText(m_ini, key, target); }

    void number(const char *key, int &target, int minimum, int maximum) const
    {
        if (!has(key))
            return;
        const QString written = raw(key).trimmed();
        bool ok = false;
        const qlonglong value = written.toLongLong(&ok);
        if (ok && value >= minimum && value <= maximum) {
            target = static_cast<int>(value);
            return;
        }
        refuse(key, written, QStringLiteral("应为 %1 到 %2 的整数").arg(minimum).arg(maximum),
            QString::number(target));
    }

    void flag(const char *key, bool &target) const
    {
        if (!has(key))
            return;
        const QString written = raw(key).trimmed();
        const QString value = written.toLower();
        if (value == QLatin1String("true") || value == QLatin1String("1")
            || value == QLatin1String("yes"))
            target = true;
        else if (value == QLatin1String("false") || value == QLatin1String("0")
            || value == QLatin1String("no"))
            target = false;
        else
            refuse(key, written, QStringLiteral("应为 true 或 false"),
                target ? QStringLiteral("true") : QStringLiteral("false"));
    }

    // A text value that must pass check (which returns what is expected, empty when it passes).
    template <typename Check> void checkedText(const char *key, QString &target, Check check) const
    {
        if (!has(key))
            return;
        const QString written = raw(key);
        const QString expected = check(written);
        if (expected.isEmpty())
            target = written;
        else
            refuse(key, written, expected, target);
    }

private:
    void refuse(const char *key, const QString &written, const QString &expected,
        const QString &fallback) const
    {
        const QString name = QString::fromLatin1(key);
        const qsizetype slash = name.indexOf(QLatin1Char('/'));
        m_problems.append(
            QStringLiteral("设置文件 %1：[%2] %3 的值【%4】无效（%5），改用默认值【%6】。")
                .arg(QDir::toNativeSeparators(m_path), name.left(slash), name.mid(slash + 1),
                    written, expected, fallback));
    }

    QSettings m_ini;
    QString m_path;
    QStringList &m_problems;
};

QString ipAddressExpected(const QString &value)
{
    return QHostAddress().setAddress(value.trimmed()) ? QString() : QStringLiteral("应为 IP 地址");
}

QString templateExpected(const QString &value)
{
    return value.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)
            || value.startsWith(QLatin1String("odbc:"), Qt::CaseInsensitive)
        ? QString()
        : QStringLiteral("应以 sqlite: 或 odbc: 开头");
}

QString serverAddressExpected(const QString &value)
{
    const qsizetype comma = value.indexOf(QLatin1Char(','));
    if (value.left(comma).trimmed().isEmpty())
        return QStringLiteral("应为 主机,端口");
    if (comma < 0)
        return {};
    bool ok = false;
    const int port = value.mid(comma + 1).trimmed().toInt(&ok);
    return ok && port >= 1 && port <= 65535 ? QString()
                                            : QStringLiteral("应为 主机,端口，端口 1 到 65535");
}

// Values sent inside a reply token ("[ser1:…]") end at the first "]".
QString tokenTextExpected(const QString &value)
{
    return value.contains(QLatin1Char(']')) || hasControlCharacter(value)
        ? QStringLiteral("不能含 ] 或控制字符")
        : QString();
}

QString nonEmptyExpected(const QString &value)
{
    return value.trimmed().isEmpty() ? QStringLiteral("不能为空") : QString();
}

} // namespace

QString defaultSiteConfigPath()
{
    const QString inWorkingFolder = QDir::current().absoluteFilePath(kSiteConfigFileName);
    if (QFileInfo::exists(inWorkingFolder))
        return inWorkingFolder;
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(kSiteConfigFileName);
}

SiteConfig loadSiteConfig(const QString &path)
{
    const Settings tikedit;
    SiteConfig config;
    config.configPath = QFileInfo(path).absoluteFilePath();
    const QDir folder = QFileInfo(config.configPath).absoluteDir();
    config.databaseAddress = tikedit.mainAddress();
    config.databaseUid = tikedit.serverLogin;
    config.databasePwd = tikedit.serverPassword;
    config.databaseHome = folder.absolutePath();
    config.workers = qMax(1, QThread::idealThreadCount());
    config.keyidConstant = tikedit.keyidConstant;
    config.recordsFile = QStringLiteral("quelvo-site-records.jsonl");

    if (QFileInfo::exists(config.configPath)) {
        const IniReader ini(config.configPath, config.problems);
        ini.checkedText("listen/address", config.listenAddress, ipAddressExpected);
        ini.number("listen/port", config.port, 0, 65535);
        ini.number("listen/idle_timeout_seconds", config.idleTimeoutSeconds, 1, 3600);
        ini.number("listen/request_timeout_seconds", config.requestTimeoutSeconds, 1, 3600);
        ini.number("listen/max_connections", config.maxConnections, 1, 100000);
        ini.number("listen/threads", config.httpThreads, 1, 64);
        ini.checkedText("database/template", config.databaseTemplate, templateExpected);
        ini.checkedText("database/address", config.databaseAddress, serverAddressExpected);
        ini.text("database/uid", config.databaseUid);
        ini.text("database/pwd", config.databasePwd);
        ini.text("database/home", config.databaseHome);
        ini.number("database/timeout_seconds", config.databaseTimeoutSeconds, 1, 3600);
        ini.number("database/statement_timeout_seconds", config.statementTimeoutSeconds, 1, 3600);
        ini.number("database/workers", config.workers, 1, 256);
        ini.checkedText("keyid/constant", config.keyidConstant, nonEmptyExpected);
        // keyid repeats every hour, so a wider window would accept nearly any value.
        ini.number("keyid/tolerance_minutes", config.keyidToleranceMinutes, 0, 30);
        ini.checkedText("login/ser1", config.ser1, tokenTextExpected);
        ini.checkedText("login/ser2", config.ser2, tokenTextExpected);
        ini.checkedText("login/adminlist", config.adminlist, tokenTextExpected);
        ini.checkedText("login/version", config.version, tokenTextExpected);
        ini.flag("login/open", config.serviceOpen);
        ini.checkedText("login/offwhy", config.offwhy, tokenTextExpected);
        ini.checkedText("records/file", config.recordsFile, nonEmptyExpected);
        ini.number("records/max_kilobytes", config.recordsMaxKilobytes, 1, 1024 * 1024 * 1024);
        ini.number("records/keep", config.recordsKeep, 1, 100);
    }
    if (qEnvironmentVariableIsSet(kDatabasePwdVariable))
        config.databasePwd = qEnvironmentVariable(kDatabasePwdVariable);

    config.listenAddress = config.listenAddress.trimmed();
    config.databaseHome = folder.absoluteFilePath(config.databaseHome);
    config.recordsFile = folder.absoluteFilePath(config.recordsFile);
    return config;
}
