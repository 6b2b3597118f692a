#include "sync/sync_servers.h"

Result<Connection> openSyncServer(
    const Settings &settings, const QString &address, const QString &side)
{
    if (address.trimmed().isEmpty())
        return Error { kErrorCannotConnect,
            QStringLiteral("%1的服务器地址是空的：请填写“主机,端口”或从列表里选一个。").arg(side) };
    Result<Connection> server = openServer(settings, address);
    if (!server)
        return Error {
            server.error().number,
            QStringLiteral("无法连接%1服务器【%2】：%3").arg(side, address, server.error().message)
        };
    return server;
}
