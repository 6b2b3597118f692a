#include "data/server_list.h"

#include "data/settings.h"

ServerList ServerList::fromSettings(const Settings &settings)
{
    ServerList servers;
    servers.setMain(settings.mainAddress());
    servers.setBackup(settings.backupAddress());
    return servers;
}

void ServerList::setMain(const QString &address)
{
    download1 = address;
    download2 = address;
}

void ServerList::setBackup(const QString &address)
{
    download3 = address;
    download4 = address;
}

QStringList ServerList::addresses() const
{
    return { download1, download2, download3, download4 };
}

QString chooseServer(const QString &boxText, const ServerList &servers)
{
    const bool main = boxText.contains(QStringLiteral("主"));
    const bool backup = boxText.contains(QStringLiteral("备"));
    const bool one = boxText.contains(QLatin1Char('1'));
    const bool two = boxText.contains(QLatin1Char('2'));
    if (main && one)
        return servers.download1;
    if (main && two)
        return servers.download2;
    if (backup && one)
        return servers.download3;
    if (backup && two)
        return servers.download4;
    if (!boxText.isEmpty())
        return boxText;
    return kFallbackServerAddress;
}

QString serverDisplayText(const QString &address, const ServerList &servers)
{
    const QStringList addresses = servers.addresses();
    for (int i = 0; i < addresses.size(); ++i) {
        if (addresses.at(i) == address)
            return kServerDisplayNames.at(i);
    }
    return address;
}

QStringList syncServerAddresses(const Settings &settings)
{
    return {
        settings.backupHost + QLatin1Char(',') + QString::number(settings.syncPort1),
        settings.backupHost + QLatin1Char(',') + QString::number(settings.syncPort2),
        QStringLiteral("127.0.0.1,1433"),
    };
}
