#include "site_database.h"

#include "data/query.h"
#include "data/users_table.h"
#include "site_config.h"

Result<Connection> openSiteDatabase(const SiteConfig &config, bool createSqliteFile)
{
    const QString filled = fillTemplate(config.databaseTemplate,
        { config.databaseHome, config.databaseAddress, config.databaseUid, config.databasePwd });
    OpenOptions options;
    options.timeoutSeconds = config.databaseTimeoutSeconds;
    options.statementTimeoutSeconds = config.statementTimeoutSeconds;
    options.createSqliteFile = createSqliteFile;
    return Connection::open(filled, options);
}

SiteDatabase::SiteDatabase(const SiteConfig &config)
    : m_config(config)
{ }

Result<void> SiteDatabase::ensureOpen()
{
    if (m_connection)
        return {};
    Result<Connection> opened = openSiteDatabase(m_config);
    if (!opened)
        return opened.error();
    m_connection.emplace(std::move(opened).value());
    return {};
}

Result<AccountFacts> readAccountFacts(Connection &connection, const QString &username)
{
    AccountFacts facts;
    auto conf = readServiceConf(connection);
    if (!conf)
        return conf.error();
    facts.conf = *conf;
    auto digest = storedDigest(connection, username);
    if (!digest)
        return digest.error();
    facts.digest = *digest;
    return facts;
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

Result<AddUserOutcome> addUser(
    Connection &connection, const QString &username, const QString &digest, const QDateTime &now)
{
    auto existing = storedDigest(connection, username);
    if (!existing)
        return existing.error();
    if (existing->has_value())
        return AddUserOutcome::NameTaken;
    auto inserted = execute(connection,
        QStringLiteral("insert into users (username, userpass, timu, stime) values (?, ?, ?, ?)"),
        { username, digest, QString(QLatin1String("")), now });
    if (inserted)
        return AddUserOutcome::Added;
    auto raced = storedDigest(connection, username);
    if (raced && raced->has_value())
        return AddUserOutcome::NameTaken;
    return inserted.error();
}
