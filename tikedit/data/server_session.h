#pragma once

#include "data/database.h"
#include "data/result.h"

#include <QString>

#include <functional>
#include <optional>

struct Settings;

// The server connection every write of a window goes through. Opening a server connection costs
// several round trips (login, the driver's own set-up statements), more than a submit itself;
// a session kept by the window leaves one round trip per question. A write without a kept
// session makes a local one, which closes when it goes out of scope. The session follows the
// chosen address and drops its connection after a failure, so the next use opens a fresh one.
class ServerSession
{
public:
    struct Use
    {
        Connection *connection = nullptr; // valid until the next open(), write() or drop()
        bool reused = false; // opened by an earlier call
    };

    // The open connection to address, opened now when there is none for it.
    Result<Use> open(const Settings &settings, const QString &address);

    // Runs work on the connection to address. A connection that already served an earlier write
    // may have been closed by the server since: when work fails on it with a lost link, the
    // statement never reached the server, so one fresh connection runs work once more. A
    // time-out (a lock wait, the statement bound) is not run again: it would only wait again.
    // Any failure drops the connection.
    template <typename T>
    Result<T> write(const Settings &settings, const QString &address,
        const std::function<Result<T>(Connection &)> &work);

    // Closes the connection.
    void drop();

private:
    std::optional<Connection> m_connection;
    QString m_key;
    bool m_served = false; // a write succeeded on m_connection
};

template <typename T>
Result<T> ServerSession::write(const Settings &settings, const QString &address,
    const std::function<Result<T>(Connection &)> &work)
{
    Result<Use> use = open(settings, address);
    if (!use)
        return use.error();
    const bool served = m_served;
    Result<T> done = work(*use->connection);
    if (!done && served && done.error().linkLost) {
        drop();
        use = open(settings, address);
        if (!use)
            return use.error();
        done = work(*use->connection);
    }
    if (!done)
        drop();
    else
        m_served = true;
    return done;
}
