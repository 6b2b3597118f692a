#include "data/server_session.h"

#include "data/settings.h"

Result<ServerSession::Use> ServerSession::open(const Settings &settings, const QString &address)
{
    const QString key = settings.serverTemplate + QLatin1Char('\n') + settings.serverLogin
        + QLatin1Char('\n') + address;
    if (m_connection && key == m_key)
        return Use { &*m_connection, true };
    drop();
    Result<Connection> opened = openServer(settings, address);
    if (!opened)
        return opened.error();
    m_connection.emplace(std::move(opened).value());
    m_key = key;
    return Use { &*m_connection, false };
}

void ServerSession::drop()
{
    m_connection.reset();
    m_key.clear();
    m_served = false;
}
