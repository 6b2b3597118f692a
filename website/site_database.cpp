#include "site_database.h"

#include "data/query.h"
#include "data/users_table.h"
#include "site_config.h"

Result<Connection> openSiteDatabase(const SiteConfig &config, bool createSqliteFile)
{
    const QString filled = fillTemplate(config.databaseTemplate,
        { config.databaseHome, config.databaseAddress, config.databaseUid, config.databasePwd });
    OpenOptions options;
    // SQLite connects at once; its one wait is for a lock, which is a statement's wait.
    options.timeoutSeconds = filled.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)
        ? config.statementTimeoutSeconds
        : config.databaseTimeoutSeconds;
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
    // One statement, so a login costs one round trip to the database: the first conf row and
    // the account's digest side by side, each side marked, since a row may hold only NULLs.
    // Plain joins of derived tables, which SQLite, PostgreSQL and SQL Server all take.
    const auto row = selectFirstRow(connection,
        QStringLiteral("select c.conf_row, c.allonoff, c.offwhy, c.offtime, c.adminlist, c.ver, "
                       "u.user_row, u.userpass from (select 1 as one) k "
                       "left join (select 1 as conf_row, allonoff, offwhy, offtime, adminlist, ver "
                       "from conf) c on 1 = 1 "
                       "left join (select 1 as user_row, userpass from users where %1) u "
                       "on 1 = 1")
            .arg(userMatch()),
        { escapeLike(username) });
    if (!row)
        return row.error();
    AccountFacts facts;
    if (!row->has_value())
        return facts;
    const Row &first = **row;
    if (!first.isNull(QStringLiteral("conf_row")))
        facts.conf = serviceConfOf(first);
    // Fixed-width columns come back padded.
    if (!first.isNull(QStringLiteral("user_row")))
        facts.digest = first.text(QStringLiteral("userpass")).trimmed();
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
