#pragma once

#include "data/database.h"
#include "data/result.h"
#include "data/server_session.h"

#include <QString>

#include <functional>
#include <optional>

struct RunVariables;
struct Settings;

// "错误码:N，message", as the import's messages quote a database error.
QString importErrorText(const Error &error);

// The databases an import, or its check for questions the server holds, works with: the local
// database, and the server unless the session is local-only, reached through the add-question
// window's kept server session or a one-shot one of its own.
class ImportDatabases
{
public:
    // Connects to the server (unless local-only) and, when withLocal or local-only, opens the
    // local database. The failure to report ("连接【服务器】出错（…）"), std::nullopt when all are
    // open. kept: the window's session, nullptr for one of this import's own.
    std::optional<QString> open(const Settings &settings, const RunVariables &run,
        const QString &address, ServerSession *kept, bool withLocal);

    bool hasServer() const { return m_hasServer; }
    Connection &local() { return *m_local; }
    // Runs work on the server through the session, which drops its connection after a failure.
    template <typename T> Result<T> onServer(const std::function<Result<T>(Connection &)> &work)
    {
        return m_session->write<T>(*m_settings, m_address, work);
    }
    // Runs work where a question or a bank would already be: the server, else the local database.
    template <typename T> Result<T> onChecked(const std::function<Result<T>(Connection &)> &work)
    {
        return m_hasServer ? onServer(work) : work(*m_local);
    }
    // "服务器" or "本地库", for messages about onChecked().
    QString checkedName() const;
    // For a step of the data layer that writes through the session itself.
    ServerSession &session() { return *m_session; }
    const Settings &settings() const { return *m_settings; }
    const QString &address() const { return m_address; }

private:
    std::optional<Connection> m_local;
    ServerSession m_oneShot;
    ServerSession *m_session = &m_oneShot;
    const Settings *m_settings = nullptr;
    QString m_address;
    bool m_hasServer = false;
};
