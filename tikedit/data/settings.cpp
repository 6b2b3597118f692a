#include "data/settings.h"

#include "data/ini_values.h"
#include "data/text_codec.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>

#include <functional>

QString Settings::mainAddress() const
{
    return mainHost + QLatin1Char(',') + QString::number(mainPort);
}

QString Settings::backupAddress() const
{
    return backupHost + QLatin1Char(',') + QString::number(backupPort);
}

namespace {

constexpr int kLargestPort = 65535;
constexpr int kLongestWaitSeconds = 3600;

// A text value that must match its rule, or the default stays and the problem is told.
void readCheckedText(const QSettings &ini, const char *key, QString &target,
    const std::function<bool(const QString &)> &valid, const QString &why, QStringList &problems)
{
    QString value;
    readIniText(ini, key, value);
    if (value.isNull())
        return;
    if (valid(value))
        target = value;
    else
        problems << badIniValue(key, value, why, target);
}

bool isTemplate(const QString &value)
{
    return value.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)
        || value.startsWith(QLatin1String("odbc:"), Qt::CaseInsensitive);
}

bool isWebAddress(const QString &value)
{
    const QUrl url(value, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

} // namespace

Settings loadSettings(const QString &homeFolder)
{
    Settings settings;
    settings.homeFolder = homeFolder;
    const QString path = QDir(homeFolder).filePath(QLatin1String(kSettingsFileName));
    if (!QFileInfo::exists(path))
        return settings;

    QSettings ini(path, QSettings::IniFormat);
    readIniText(ini, "servers/main_host", settings.mainHost);
    QStringList &problems = settings.problems;
    readIniNumber(ini, "servers/main_port", settings.mainPort, 1, kLargestPort, problems);
    readIniText(ini, "servers/backup_host", settings.backupHost);
    readIniNumber(ini, "servers/backup_port", settings.backupPort, 1, kLargestPort, problems);
    readIniNumber(ini, "servers/sync_port1", settings.syncPort1, 1, kLargestPort, problems);
    readIniNumber(ini, "servers/sync_port2", settings.syncPort2, 1, kLargestPort, problems);
    readIniText(ini, "servers/login", settings.serverLogin);
    readIniText(ini, "servers/password", settings.serverPassword);

    const QString templateRule = QStringLiteral("应以 sqlite: 或 odbc: 开头");
    readCheckedText(
        ini, "database/local", settings.localTemplate, isTemplate, templateRule, problems);
    readCheckedText(
        ini, "database/server", settings.serverTemplate, isTemplate, templateRule, problems);
    readIniNumber(ini, "database/statement_timeout_seconds", settings.statementTimeoutSeconds, 1,
        kLongestWaitSeconds, problems);

    readCheckedText(ini, "website/url", settings.websiteUrl, isWebAddress,
        QStringLiteral("应为 http:// 或 https:// 开头的网址"), problems);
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
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    readCheckedText(
        ini, "website/keyid_constant", settings.keyidConstant,
        [](const QString &value) { return fourDigits.match(value).hasMatch(); },
        QStringLiteral("应为四位数字"), problems);
    readIniNumber(ini, "website/timeout_seconds", settings.httpTimeoutSeconds, 1,
        kLongestWaitSeconds, problems);
    readIniText(ini, "website/shop_url", settings.shopUrl);

    readIniText(ini, "service/operator_contact", settings.operatorContact);
    readIniText(ini, "service/buypass", settings.buypass);
    readIniText(ini, "service/closed_bypass_account", settings.closedBypassAccount);
    // An unknown code page is kept, not replaced: config.txt written in another one would be
    // unreadable once the setting is put right, so the account file refuses it instead.
    readIniText(ini, "service/ansi_code_page", settings.ansiCodePage);
    if (!isAnsiCodePageUsable(settings.ansiCodePage))
        problems << unknownCodePageMessage(settings.ansiCodePage);
    return settings;
}
