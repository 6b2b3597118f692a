#include "data/service_conf.h"

#include "data/query.h"

ServiceConf serviceConfOf(const Row &row)
{
    ServiceConf conf;
    conf.open = row.integer(QStringLiteral("allonoff"), 1) != 0;
    conf.offwhy = row.text(QStringLiteral("offwhy"));
    conf.offtime = row.text(QStringLiteral("offtime"));
    conf.adminlist = row.text(QStringLiteral("adminlist"));
    conf.version = row.text(QStringLiteral("ver"));
    return conf;
}

Result<std::optional<ServiceConf>> readServiceConf(Connection &connection)
{
    const auto row = selectFirstRow(connection, QStringLiteral("select * from conf"));
    if (!row)
        return row.error();
    if (!row->has_value())
        return std::optional<ServiceConf>();
    return std::optional<ServiceConf>(serviceConfOf(**row));
}
