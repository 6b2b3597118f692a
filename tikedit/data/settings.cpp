#include "data/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace {

void readText(const QSettings &ini, const char *key, QString &target)
{
    const QVariant value = ini.value(QLatin1String(key));
    if (!value.isValid())
        return;
    // QSettings turns an unquoted value with commas into a list.
    target = value.metaType().id() == QMetaType::QStringList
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

} // namespace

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
    readText(ini, "servers/main_host", settings.mainHost);
    readNumber(ini, "servers/main_port", settings.mainPort);
    readText(ini, "servers/backup_host", settings.backupHost);
    readNumber(ini, "servers/backup_port", settings.backupPort);
    readNumber(ini, "servers/sync_port1", settings.syncPort1);
    readNumber(ini, "servers/sync_port2", settings.syncPort2);
    readText(ini, "servers/login", settings.serverLogin);
    readText(ini, "servers/password", settings.serverPassword);

    readText(ini, "database/local", settings.localTemplate);
    readText(ini, "database/server", settings.serverTemplate);

    readText(ini, "website/url", settings.websiteUrl);
    while (settings.websiteUrl.endsWith(QLatin1Char('/')))
        settings.websiteUrl.chop(1);
    if (ini.contains(QStringLiteral("website/host"))) {
        readText(ini, "website/host", settings.websiteHost);
    } else if (ini.contains(QStringLiteral("website/url"))) {
        // Messages name the site the requests really go to.
        const QUrl url(settings.websiteUrl);
        if (!url.host().isEmpty())
            settings.websiteHost = url.port() > 0
                ? url.host() + QLatin1Char(':') + QString::number(url.port())
                : url.host();
    }
    readText(ini, "website/keyid_constant", settings.keyidConstant);
    readNumber(ini, "website/timeout_seconds", settings.httpTimeoutSeconds);
    readText(ini, "website/shop_url", settings.shopUrl);

    readText(ini, "service/operator_contact", settings.operatorContact);
    readText(ini, "service/buypass", settings.buypass);
    readText(ini, "service/closed_bypass_account", settings.closedBypassAccount);
    readText(ini, "service/ansi_code_page", settings.ansiCodePage);
    return settings;
}
