#pragma once

#include "data/database.h"

#include <QString>

#include <optional>

class ServerLink;
struct Error;
struct RunVariables;
struct Settings;

// "错误码:N，message", as the import's messages quote a database error.
QString importErrorText(const Error &error);

// The databases an import, or its check for questions the server holds, works with: the server
// unless the session is local-only (through the add-question window's kept link, or a
// connection of its own), and the local database.
class ImportDatabases
{
public:
    // Opens the server (unless local-only) and, when withLocal or local-only, the local
    // database. The failure to report ("连接【服务器】出错（…）"), std::nullopt when all are open.
    std::optional<QString> open(const Settings &settings, const RunVariables &run,
        const QString &address, ServerLink *link, bool withLocal);

    // Null in a local-only session and after dropServer().
    Connection *server() const { return m_server; }
    Connection &local() { return *m_local; }
    // Where a question or a bank would already be: the server, else the local database.
    Connection &checked() { return m_server ? *m_server : *m_local; }
    // "服务器" or "本地库", for messages about checked().
    QString checkedName() const;
    // After a server failure: the kept link is dropped so that its next use opens a fresh one.
    void dropServer();

private:
    std::optional<Connection> m_local;
    std::optional<Connection> m_ownServer;
    Connection *m_server = nullptr;
    ServerLink *m_link = nullptr;
};
