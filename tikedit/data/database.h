#pragma once

#include "data/result.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <functional>

struct Settings;

// The SQL flavour behind a connection; it decides how a new row's id is read back.
enum class Dialect { Sqlite, PostgreSql, SqlServer, Access, Unknown };

// Time-outs for opening a server connection, in seconds.
inline constexpr int kServerTimeoutSeconds = 30;
inline constexpr int kConnectivityTimeoutSeconds = 10;
// How long the local database waits for a lock held by another program: short, because it is
// asked on every type tick while the user works.
inline constexpr int kLocalBusyTimeoutSeconds = 2;
// A server statement has this much longer than its own bound before the link counts as dead:
// the server's own time-out, with its text, comes first when the server can still answer.
inline constexpr int kSilentLinkGraceSeconds = 3;

// A server address "host,port" split into its halves; port "1433" when none is given.
struct ServerAddress
{
    QString host;
    QString port;
};

// Splits at the first comma and trims both halves.
ServerAddress splitAddress(const QString &address);

// The values the placeholders of a connection template are filled from.
struct TemplateValues
{
    QString home; // {home}
    QString address; // {address}, {host}, {port}
    QString uid; // {uid}
    QString pwd; // {pwd}
};

// Replaces {home}, {address}, {host}, {port}, {uid} and {pwd}; other braces stay as written. In
// an "odbc:" template a login or password holding ";", "{", "}" or outer spaces is braced, so
// it stays one attribute value.
QString fillTemplate(const QString &connectionTemplate, const TemplateValues &values);

struct OpenOptions
{
    int timeoutSeconds = kServerTimeoutSeconds; // login time-out (ODBC) / busy time-out (SQLite)
    bool createSqliteFile = false; // false: a missing SQLite file is "cannot connect"
    // Longest run of one statement (ODBC): the server's statement time-out, and the wait for a
    // link that has gone silent. 0: unbounded.
    int statementTimeoutSeconds = 0;
};

// One database connection owned by one command. The underlying QSqlDatabase has a unique
// name and is removed when the Connection is destroyed, so every QSqlQuery made on it must be
// gone by then. Move-only.
class Connection
{
public:
    // Opens a filled template ("sqlite:PATH" or "odbc:CONNECTION STRING"). A failure to open is
    // error number 3704 with the driver's text.
    static Result<Connection> open(const QString &filledTemplate, const OpenOptions &options = {});

    Connection(Connection &&other) noexcept;
    Connection &operator=(Connection &&other) noexcept;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection();

    // The open database, for QSqlQuery; do not keep copies beyond the Connection.
    QSqlDatabase database() const;
    // The SQL flavour, detected once when opening.
    Dialect dialect() const { return m_dialect; }
    // The connection's unique QSqlDatabase name.
    QString name() const { return m_name; }

    // Runs work, a call into this connection's driver, within the statement bound: on its own
    // thread while this one waits, so that a link gone silent (which no driver notices while it
    // waits for an answer) ends at the bound. False when the bound passed: work may still be
    // stuck in the driver, so the connection is given up (never used or closed again) and every
    // later call fails at once. work must hold copies, never references to the caller's stack.
    // Without a bound (SQLite, where the busy time-out bounds every wait) work runs here.
    [[nodiscard]] bool runWithinBound(const std::function<void()> &work);
    // The error of a call that ran out of the bound (number 3043).
    Error boundExceeded() const;
    // True while a Transaction is open on this connection: work that would open one of its own
    // runs within the caller's instead (a second begin would fail on SQLite, and on ODBC its
    // commit would end the caller's transaction early).
    bool inTransaction() const { return m_inTransaction; }

private:
    friend class Transaction;
    Connection() = default;
    void release();

    QString m_name;
    Dialect m_dialect = Dialect::Unknown;
    int m_statementTimeoutSeconds = 0;
    bool m_abandoned = false;
    bool m_inTransaction = false;
};

// Opens the local database of settings.homeFolder from the local template; a missing or
// zero-byte SQLite file gets the local schema; a file that is not a database is an error and
// stays untouched.
Result<Connection> openLocal(const Settings &settings);

// Opens the server at "host,port" from the settings' server template with its login, its
// statements bounded by settings.statementTimeoutSeconds; a missing SQLite file behind a server
// template is "cannot connect", never created.
Result<Connection> openServer(
    const Settings &settings, const QString &address, int timeoutSeconds = kServerTimeoutSeconds);

// When a driver error happened: while opening the connection, or while a statement ran on it.
enum class SqlPhase { Opening, Statement };

// An Error from a driver error. While opening every failure is 3704; during a statement a
// lost link or a time-out (the server's statement time-out, a lock wait, SQLite's busy wait) is
// 3043 (linkLost only for the lost link), a row refused by a unique index 3022, anything else the
// driver's native number (-1 when it gives none).
Error errorFromSql(const QSqlError &error, SqlPhase phase);
