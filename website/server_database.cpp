#include "server_database.h"

#include "data/query.h"
#include "data/users_table.h"
#include "site_config.h"

Result<Connection> openSiteDatabase(const SiteConfig &config, bool createSqliteFile)
{
    const QString filled = fillTemplate(config.databaseTemplate,
        { config.databaseHome, config.databaseAddress, config.databaseUid, config.databasePwd });
    OpenOptions options;
    options.timeoutSeconds = config.databaseTimeoutSeconds;
    options.createSqliteFile = createSqliteFile;
    return Connection::open(filled, options);
}

Result<std::optional<QString>> storedDigest(Connection &connection, const QString &username)
{
    auto row = selectUser(connection, QStringLiteral("userpass"), username);
    if (!row)
        return row.error();
    if (!row->has_value())
        return std::optional<QString>();
    // Fixed-width columns come back padded.
    return std::optional<QString>((*row)->text(QStringLiteral("userpass")).trimmed());
}

Result<void> addUser(
    Connection &connection, const QString &username, const QString &digest, const QDateTime &now)
{
    auto existing = storedDigest(connection, username);
    if (!existing)
        return existing.error();
    if (existing->has_value())
        return Error { kErrorUnknown, QStringLiteral("用户【%1】已注册。").arg(username) };
    auto inserted = execute(connection,
        QStringLiteral("insert into users (username, userpass, timu, stime) values (?, ?, ?, ?)"),
        { username, digest, QString(QLatin1String("")), now });
    if (!inserted)
        return inserted.error();
    return {};
}
