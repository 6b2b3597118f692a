#pragma once

#include "data/database.h"
#include "data/result.h"

#include <QString>

#include <optional>

struct Settings;

// The server connection a window keeps between its submits. Opening a server link costs
// several round trips (login, the driver's own set-up statements), more than the submit itself;
// keeping it open leaves one round trip per question. It follows the chosen address and is
// dropped after a failure, so the next use opens a fresh one.
class ServerLink
{
public:
    struct Use
    {
        Connection *connection = nullptr; // valid until the next call of open() or drop()
        bool reused = false; // opened by an earlier call
    };

    // The open connection to address, opened now when there is none for it.
    Result<Use> open(const Settings &settings, const QString &address);
    // Closes the connection.
    void drop();

private:
    std::optional<Connection> m_connection;
    QString m_key;
};
