#include "site_config.h"

#include "data/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

constexpr int kMaxToleranceMinutes = 30;

// QSettings reads an unquoted value with commas ("host,port") as a list; join it back.
void readText(const QSettings &ini, const char *key, QString &target)
{
    const QVariant value = ini.value(QLatin1String(key));
    if (!value.isValid())
        return;
    target = value.metaType() == QMetaType::fromType<QStringList>()
        ? value.toStringList().join(QLatin1Char(','))
        : value.toString();
}

void readNumber(const QSettings &ini, const char *key, int &target)
{
    bool ok = false;
    const int value = ini.value(QLatin1String(key)).toString().trimmed().toInt(&ok);
    if (ok)
        target = value;
}

void readFlag(const QSettings &ini, const char *key, bool &target)
{
    const QString value = ini.value(QLatin1String(key)).toString().trimmed().toLower();
    if (value == QLatin1String("true") || value == QLatin1String("1")
        || value == QLatin1String("yes"))
        target = true;
    else if (value == QLatin1String("false") || value == QLatin1String("0")
        || value == QLatin1String("no"))
        target = false;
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
    config.keyidConstant = tikedit.keyidConstant;
    config.recordsFile = QStringLiteral("quelvo-site-records.jsonl");

    if (QFileInfo::exists(config.configPath)) {
        QSettings ini(config.configPath, QSettings::IniFormat);
        readText(ini, "listen/address", config.listenAddress);
        readNumber(ini, "listen/port", config.port);
        readText(ini, "database/template", config.databaseTemplate);
        readText(ini, "database/address", config.databaseAddress);
        readText(ini, "database/uid", config.databaseUid);
        readText(ini, "database/pwd", config.databasePwd);
        readText(ini, "database/home", config.databaseHome);
        readNumber(ini, "database/timeout_seconds", config.databaseTimeoutSeconds);
        readText(ini, "keyid/constant", config.keyidConstant);
        readNumber(ini, "keyid/tolerance_minutes", config.keyidToleranceMinutes);
        readText(ini, "login/ser1", config.ser1);
        readText(ini, "login/ser2", config.ser2);
        readText(ini, "login/adminlist", config.adminlist);
        readText(ini, "login/version", config.version);
        readFlag(ini, "login/open", config.serviceOpen);
        readText(ini, "login/offwhy", config.offwhy);
        readText(ini, "records/file", config.recordsFile);
    }

    config.databaseHome = folder.absoluteFilePath(config.databaseHome);
    config.recordsFile = folder.absoluteFilePath(config.recordsFile);
    // keyid repeats every hour, so a wider window would accept nearly any value.
    config.keyidToleranceMinutes = qBound(0, config.keyidToleranceMinutes, kMaxToleranceMinutes);
    return config;
}
