#pragma once

#include <QString>
#include <QStringList>

struct Settings;

// Display names of the four servers, in list order (download1 .. download4).
inline const QStringList kServerDisplayNames = {
    QStringLiteral("主服务器1线 - 甲址"),
    QStringLiteral("主服务器2线 - 甲址"),
    QStringLiteral("备服务器1线 - 乙址"),
    QStringLiteral("备服务器2线 - 乙址"),
};

// Initial text of the login window's editable server box.
inline const QString kLoginServerBoxText = QStringLiteral("主服务器1 - 甲址");

// Address used when a server box is empty.
inline const QString kFallbackServerAddress = QStringLiteral("127.0.0.1");

// The addresses behind the four display names (run variables download1 .. download4).
struct ServerList
{
    QString download1;
    QString download2;
    QString download3;
    QString download4;

    // Start-up values: main address twice, backup address twice.
    static ServerList fromSettings(const Settings &settings);

    // A website announcement "ser1" replaces both main lines.
    void setMain(const QString &address);
    // A website announcement "ser2" replaces both backup lines.
    void setBackup(const QString &address);

    // The four addresses in list order.
    QStringList addresses() const;
};

// The server-list rule: 主+1 -> download1, 主+2 -> download2, 备+1 -> download3,
// 备+2 -> download4, other non-empty text as typed, empty -> 127.0.0.1 (first rule wins).
QString chooseServer(const QString &boxText, const ServerList &servers);

// What a server box shows for an address: the display name of the first entry with that
// address (download1 first), else the address itself.
QString serverDisplayText(const QString &address, const ServerList &servers);

// The raw addresses the synchronisation window lists: backup host with the two sync ports,
// then "127.0.0.1,1433".
QStringList syncServerAddresses(const Settings &settings);
