#include "data/settings.h"

#include "data/ini_values.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

QString Settings::mainAddress() const
{
    return mainHost + QLatin1Char(',') + QString::number(mainPort);
}

QString Settings::backupAddress() const
{
    return backupHost + QLatin1Char(',') + QString::number(backupPort);
}

Settings loadSettings(const QString &homeFolder)
{
    Settings settings;
    settings.homeFolder = homeFolder;
    const QString path = QDir(homeFolder).filePath(QLatin1String(kSettingsFileName));
    if (!QFileInfo::exists(path))
        return settings;

    QSettings ini(path, QSettings::IniFormat);
    readIniText(ini, "servers/main_host", settings.mainHost);
    readIniNumber(ini, "servers/main_port", settings.mainPort);
    readIniText(ini, "servers/backup_host", settings.backupHost);
    readIniNumber(ini, "servers/backup_port", settings.backupPort);
    readIniNumber(ini, "servers/sync_port1", settings.syncPort1);
    readIniNumber(ini, "servers/sync_port2", settings.syncPort2);
    readIniText(ini, "servers/login", settings.serverLogin);
    readIniText(ini, "servers/password", settings.serverPassword);

    readIniText(ini, "database/local", settings.localTemplate);
    readIniText(ini, "database/server", settings.serverTemplate);

    readIniText(ini, "website/url", settings.websiteUrl);
    while (settings.websiteUrl.endsWith(QLatin1Char('/')))
        settings.websiteUrl.chop(1);
    if (ini.contains(QStringLiteral("website/host"))) {
        readIniText(ini, "website/host", settings.websiteHost);
    } else if (ini.contains(QStringLiteral("website/url"))) {
        // Messages name the site the requests really go to.
        const QUrl url(settings.websiteUrl);
        if (!url.host().isEmpty())
            settings.websiteHost = url.port() > 0
                ? url.host() + QLatin1Char(':') + QString::number(url.port())
                : url.host();
    }
    readIniText(ini, "website/keyid_constant", settings.keyidConstant);
    readIniNumber(ini, "website/timeout_seconds", settings.httpTimeoutSeconds);
    readIniText(ini, "website/shop_url", settings.shopUrl);

    readIniText(ini, "service/operator_contact", settings.operatorContact);
    readIniText(ini, "service/buypass", settings.buypass);
    readIniText(ini, "service/closed_bypass_account", settings.closedBypassAccount);
    readIniText(ini, "service/ansi_code_page", settings.ansiCodePage);
    return settings;
}
