#include "importing/import_databases.h"

#include "signin/run_variables.h"

QString importErrorText(const Error &error)
{
    return QStringLiteral("错误码:%1，%2").arg(errorNumberText(error.number), error.message);
}

std::optional<QString> ImportDatabases::open(const Settings &settings, const RunVariables &run,
    const QString &address, ServerSession *kept, bool withLocal)
{
    m_settings = &settings;
    m_address = address;
    if (kept)
        m_session = kept;
    if (withLocal || run.localOnly) {
        Result<Connection> local = openLocal(settings);
        if (!local)
            return QStringLiteral("【本地库】打不开（%1）").arg(importErrorText(local.error()));
        m_local.emplace(std::move(local).value());
    }
    if (run.localOnly)
        return std::nullopt;
    // Connecting first tells a server that cannot be reached from one that refuses a statement.
    if (const Result<ServerSession::Use> use = m_session->open(settings, address); !use)
        return QStringLiteral("连接【服务器】出错（%1）").arg(importErrorText(use.error()));
    m_hasServer = true;
    return std::nullopt;
}

QString ImportDatabases::checkedName() const
{
    return m_hasServer ? QStringLiteral("服务器") : QStringLiteral("本地库");
}
