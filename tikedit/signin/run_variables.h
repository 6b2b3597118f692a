#pragma once

#include "data/server_list.h"

#include <QString>

struct Settings;

// The values of one run that every window reads and writes: the server list, the chosen
// server, the account and its progress. One object lives from start-up to the end of the
// program; the windows hold a reference to it.
struct RunVariables
{
    ServerList servers; // download1 .. download4
    QString ser1; // server address chosen for this run
    QString ser2; // second server address announced by the website
    QString mdbfold; // data location: a server address, or the home folder
    QString username;
    QString userpass; // password digest
    QString usertimu; // progress text: bank → type → number
    int online1 = 1; // 1: the add-question window lists banks from the server, 0: local
    QString adminlist;
    QString sid; // local id of the question submitted last; the edit window loads that row
    // True for a session that works on the local database only (the reserved account and the
    // marker file): nothing opens a server connection.
    bool localOnly = false;
};

// The start-up values: both main lines on the main address, both backup lines on the backup
// address, ser1 and mdbfold on the first main line, online1 = 1, everything else empty.
RunVariables initialRunVariables(const Settings &settings);

// The bank named by a progress text: the part before the first "→"; empty when there is none.
QString progressBank(const QString &usertimu);

// The marker file in the home folder that makes sign-in skip the website and the server.
inline const QString kLocalMarkerFileName = QStringLiteral("本地库.txt");

// Whether the marker file exists in the home folder.
bool hasLocalMarker(const QString &homeFolder);
