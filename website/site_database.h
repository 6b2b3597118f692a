#pragma once

#include "data/database.h"
#include "data/result.h"
#include "data/service_conf.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <optional>

struct SiteConfig;

// The site's server database from its template and address. createSqliteFile makes a new
// SQLite file (and its folder); otherwise a missing file is a connection failure.
Result<Connection> openSiteDatabase(const SiteConfig &config, bool createSqliteFile = false);

// One kept connection to the server database, for one thread: opened on first use and kept
// open; after a failure it is dropped and opened afresh, so a restarted database server costs
// one retry rather than a failed request per worker.
class SiteDatabase
{
public:
    explicit SiteDatabase(const SiteConfig &config);
    Q_DISABLE_COPY(SiteDatabase)

    // Opens the connection before the first work needs it; a failure is left for that work to
    // meet (and report).
    void openAhead() { static_cast<void>(ensureOpen()); }

    // Runs work on the connection. When the link of a connection kept from earlier work turns
    // out lost (the server restarted meanwhile), the work runs once more on a new connection.
    // A time-out (a lock, a silent link) is not a lost link and is not repeated, so no call
    // waits longer than its bound; nor is a lost link met only after a long wait.
    template <typename T> Result<T> run(const std::function<Result<T>(Connection &)> &work)
    {
        const bool kept = m_connection.has_value();
        QElapsedTimer clock;
        clock.start();
        Result<T> result = attempt(work);
        if (!result && kept && result.error().linkLost && clock.elapsed() < kQuickFailureMs)
            result = attempt(work);
        return result;
    }

private:
    // Shorter than the shortest time-out a setting allows (one second).
    static constexpr qint64 kQuickFailureMs = 900;

    template <typename T> Result<T> attempt(const std::function<Result<T>(Connection &)> &work)
    {
        if (Result<void> opened = ensureOpen(); !opened)
            return opened.error();
        Result<T> result = work(*m_connection);
        if (!result)
            m_connection.reset();
        return result;
    }
    Result<void> ensureOpen();

    const SiteConfig &m_config;
    std::optional<Connection> m_connection;
};

// What the database says about a login: the conf row and the account's stored digest
// (std::nullopt when the table is empty or the account is not registered).
struct AccountFacts
{
    std::optional<ServiceConf> conf;
    std::optional<QString> digest;
};

Result<AccountFacts> readAccountFacts(Connection &connection, const QString &username);

// users.userpass of the account, std::nullopt when the account is not registered.
Result<std::optional<QString>> storedDigest(Connection &connection, const QString &username);

// How adding an account ended when the database worked.
enum class AddUserOutcome { Added, NameTaken };

// Adds an account with its password digest and stime = now. The name is looked up first; when
// two adders race, a unique index on users.username refuses the second insert, which is then
// told apart from other failures by finding the name registered after all.
Result<AddUserOutcome> addUser(
    Connection &connection, const QString &username, const QString &digest, const QDateTime &now);
