#include "importing/import_databases.h"

#include "authoring/server_link.h"
#include "data/result.h"
#include "signin/run_variables.h"

QString importErrorText(const Error &error)
{
    return QStringLiteral("错误码:%1，%2").arg(error.number).arg(error.message);
}

std::optional<QString> ImportDatabases::open(const Settings &settings, const RunVariables &run,
    const QString &address, ServerLink *link, bool withLocal)
{
    if (withLocal || run.localOnly) {
        Result<Connection> local = openLocal(settings);
        if (!local)
            return QStringLiteral("【本地库】打不开（%1）").arg(importErrorText(local.error()));
        m_local.emplace(std::move(local).value());
    }
    if (run.localOnly)
        return std::nullopt;
    if (link) {
        Result<ServerLink::Use> use = link->open(settings, address);
        if (!use)
            return QStringLiteral("连接【服务器】出错（%1）").arg(importErrorText(use.error()));
        m_server = use->connection;
        m_link = link;
        return std::nullopt;
    }
    Result<Connection> opened = openServer(settings, address);
    if (!opened)
        return QStringLiteral("连接【服务器】出错（%1）").arg(importErrorText(opened.error()));
    m_ownServer.emplace(std::move(opened).value());
    m_server = &*m_ownServer;
    return std::nullopt;
}

QString ImportDatabases::checkedName() const
{
    return m_server ? QStringLiteral("服务器") : QStringLiteral("本地库");
}

void ImportDatabases::dropServer()
{
    if (m_link && m_server)
        m_link->drop();
    m_server = nullptr;
    m_ownServer.reset();
}
