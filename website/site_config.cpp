#include "site_config.h"

#include "data/ini_values.h"
#include "data/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

constexpr int kMaxToleranceMinutes = 30;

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
        readIniText(ini, "listen/address", config.listenAddress);
        readIniNumber(ini, "listen/port", config.port);
        readIniText(ini, "database/template", config.databaseTemplate);
        readIniText(ini, "database/address", config.databaseAddress);
        readIniText(ini, "database/uid", config.databaseUid);
        readIniText(ini, "database/pwd", config.databasePwd);
        readIniText(ini, "database/home", config.databaseHome);
        readIniNumber(ini, "database/timeout_seconds", config.databaseTimeoutSeconds);
        readIniText(ini, "keyid/constant", config.keyidConstant);
        readIniNumber(ini, "keyid/tolerance_minutes", config.keyidToleranceMinutes);
        readIniText(ini, "login/ser1", config.ser1);
        readIniText(ini, "login/ser2", config.ser2);
        readIniText(ini, "login/adminlist", config.adminlist);
        readIniText(ini, "login/version", config.version);
        readFlag(ini, "login/open", config.serviceOpen);
        readIniText(ini, "login/offwhy", config.offwhy);
        readIniText(ini, "records/file", config.recordsFile);
    }

    config.databaseHome = folder.absoluteFilePath(config.databaseHome);
    config.recordsFile = folder.absoluteFilePath(config.recordsFile);
    // keyid repeats every hour, so a wider window would accept nearly any value.
    config.keyidToleranceMinutes = qBound(0, config.keyidToleranceMinutes, kMaxToleranceMinutes);
    return config;
}
