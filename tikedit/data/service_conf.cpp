#include "data/service_conf.h"

#include "data/query.h"

Result<std::optional<ServiceConf>> readServiceConf(Connection &connection)
{
    const auto row = selectFirstRow(connection, QStringLiteral("select * from conf"));
    if (!row)
        return row.error();
    if (!row->has_value())
        return std::optional<ServiceConf>();
    const Row &first = **row;
    ServiceConf conf;
    conf.open = first.integer(QStringLiteral("allonoff"), 1) != 0;
    conf.offwhy = first.text(QStringLiteral("offwhy"));
    conf.offtime = first.text(QStringLiteral("offtime"));
    conf.adminlist = first.text(QStringLiteral("adminlist"));
    conf.version = first.text(QStringLiteral("ver"));
    return std::optional<ServiceConf>(conf);
}
