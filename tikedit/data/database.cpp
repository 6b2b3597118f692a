#include "data/database.h"

#include "data/schema.h"
#include "data/settings.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

const QLatin1String kSqlitePrefix("sqlite:");
const QLatin1String kOdbcPrefix("odbc:");
constexpr int kSqliteNotADatabase = 26; // SQLITE_NOTADB

QString uniqueConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("tikedit-%1").arg(counter.fetchAndAddRelaxed(1));
}

Dialect dialectOf(const QSqlDatabase &db)
{
    switch (db.driver()->dbmsType()) {
    case QSqlDriver::SQLite:
        return Dialect::Sqlite;
    case QSqlDriver::PostgreSQL:
        return Dialect::PostgreSql;
    case QSqlDriver::MSSqlServer:
        return Dialect::SqlServer;
    default:
        break;
    }
    // Qt classifies by the DBMS name the ODBC driver reports; Jet ("ACCESS") is not among them.
    const QString connection = db.databaseName();
    if (connection.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive)
        || connection.contains(QLatin1String("SQL Server"), Qt::CaseInsensitive))
        return Dialect::SqlServer;
    if (connection.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive))
        return Dialect::PostgreSql;
    if (connection.contains(QLatin1String("Access"), Qt::CaseInsensitive)
        || connection.contains(QLatin1String(".mdb"), Qt::CaseInsensitive)
        || connection.contains(QLatin1String(".accdb"), Qt::CaseInsensitive))
        return Dialect::Access;
    return Dialect::Unknown;
}

// A broken link mid-statement: drivers tell it by SQLSTATE (class 08) or only in their text
// (psqlODBC: "The connection has been lost", FreeTDS: "Communication link failure").
bool isLinkFailure(const QSqlError &error)
{
    static const QRegularExpression sqlState(QStringLiteral("\\b08(S01|001|003|004|007)\\b"));
    static const QLatin1String markers[] = {
        QLatin1String("server closed the connection"),
        QLatin1String("Communication link failure"),
        QLatin1String("Could not send Query"),
        QLatin1String("no connection to the server"),
        QLatin1String("connection has been lost"),
        QLatin1String("could not receive data"),
        QLatin1String("terminating connection"),
    };
    const QString text = error.text();
    if (error.type() == QSqlError::ConnectionError || sqlState.match(text).hasMatch())
        return true;
    for (const QLatin1String &marker : markers) {
        if (text.contains(marker, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// A row refused by a unique index. QODBC gives psqlODBC's diagnostics without their SQLSTATE
// (23505), so PostgreSQL is told by its text; SQL Server by its error numbers, SQLite by its
// extended result codes.
bool isDuplicateKey(const QSqlError &error)
{
    const QString native = error.nativeErrorCode().section(QLatin1Char(';'), 0, 0).trimmed();
    static const QStringList codes { QStringLiteral("2067"), QStringLiteral("1555"),
        QStringLiteral("2627"), QStringLiteral("2601") };
    return codes.contains(native)
        || error.text().contains(
            QLatin1String("duplicate key value violates unique constraint"), Qt::CaseInsensitive);
}

// A statement ended by a time-out: PostgreSQL's statement_timeout, SQL Server's lock time-out
// (1222), the ODBC query time-out (HYT00, "Query timeout expired"; FreeTDS says "Timeout expired"
// and files it under a failed fetch when it struck while rows streamed) and SQLite's busy wait.
bool isTimeout(const QSqlError &error)
{
    static const QLatin1String markers[] = {
        QLatin1String("statement timeout"),
        QLatin1String("Timeout expired"),
        QLatin1String("Lock request time out"),
        QLatin1String("HYT00"),
        QLatin1String("database is locked"),
    };
    const QString text = error.text();
    for (const QLatin1String &marker : markers) {
        if (text.contains(marker, Qt::CaseInsensitive))
            return true;
    }
    return error.nativeErrorCode().section(QLatin1Char(';'), 0, 0).trimmed()
        == QLatin1String("1222");
}

bool isSqliteDiskFailure(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // SQLITE_IOERR (and its extended codes), SQLITE_FULL.
    return ok && ((code & 0xff) == 10 || (code & 0xff) == 13);
}

// A login or password with ";" or braces would end or break its ODBC attribute; the ODBC
// form for such a value is to brace it and double any "}".
QString odbcValue(const QString &value)
{
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('{'))
        && !value.contains(QLatin1Char('}')) && value.trimmed() == value)
        return value;
    QString braced = value;
    braced.replace(QLatin1String("}"), QLatin1String("}}"));
    return QLatin1Char('{') + braced + QLatin1Char('}');
}

// psqlODBC passes "pqopt" to libpq as it opens the connection, so the server's statement
// time-out rides in the start-up message (no round trip of its own) and TCP keep-alives notice a
// dead link in about 25 s. A template that sets pqopt itself is left alone and gets a SET.
bool addPostgresStartupOptions(QString &connectionString, int statementTimeoutSeconds)
{
    if (statementTimeoutSeconds <= 0
        || !connectionString.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive)
        || connectionString.contains(QLatin1String("pqopt"), Qt::CaseInsensitive))
        return false;
    while (connectionString.endsWith(QLatin1Char(';')))
        connectionString.chop(1);
    connectionString += QStringLiteral(";pqopt={keepalives=1 keepalives_idle=10 "
                                       "keepalives_interval=5 keepalives_count=3 "
                                       "options=-cstatement_timeout=%1}")
                            .arg(qint64(statementTimeoutSeconds) * 1000);
    return true;
}

// Whether an ODBC connection string sets key (any case, any spacing).
bool setsKey(const QString &connectionString, const QString &key)
{
    const QRegularExpression pattern(
        QStringLiteral("(^|;)\\s*%1\\s*=").arg(QRegularExpression::escape(key)),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(connectionString).hasMatch();
}

// What every FreeTDS connection gets unless its template says otherwise:
// - Encryption=require: without it FreeTDS sends the login in clear to a server that declines
//   TLS. A template with "Encryption=off" (or request) keeps its own choice.
// - Timeout=<statement bound>: FreeTDS's query time-out bounds every wait for the server while
//   a statement runs, reading rows included (FreeTDS streams them), and on expiry cancels the
//   statement ("Query timeout expired", HYT00).
void addFreeTdsDefaults(QString &connectionString, int statementTimeoutSeconds)
{
    if (!connectionString.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive))
        return;
    while (connectionString.endsWith(QLatin1Char(';')))
        connectionString.chop(1);
    if (!setsKey(connectionString, QStringLiteral("Encryption")))
        connectionString += QStringLiteral(";Encryption=require");
    if (statementTimeoutSeconds > 0 && !setsKey(connectionString, QStringLiteral("Timeout")))
        connectionString += QStringLiteral(";Timeout=%1").arg(statementTimeoutSeconds);
}

// What SQL Server's session must hold after connecting, and the batch that sets and reads it.
// FreeTDS cuts long texts and pictures at its default text size without SET TEXTSIZE; the lock
// time-out ends a wait for another session's lock with the server's own text (1222). The batch
// goes forward-only and unprepared, so it reaches the server as a plain batch: a query that is
// not forward-only gets a static cursor, which FreeTDS runs inside sp_cursoropen, and SQL Server
// restores SET options when that procedure returns. Reading the values back in the same batch
// proves they hold, at no extra round trip.
constexpr qint64 kSqlServerTextSize = 2147483647;

QString sqlServerSessionBatch(int statementTimeoutSeconds)
{
    QString batch = QStringLiteral("SET TEXTSIZE %1; ").arg(kSqlServerTextSize);
    if (statementTimeoutSeconds > 0)
        batch
            += QStringLiteral("SET LOCK_TIMEOUT %1; ").arg(qint64(statementTimeoutSeconds) * 1000);
    return batch + QStringLiteral("SELECT @@LOCK_TIMEOUT AS lock_timeout, @@TEXTSIZE AS text_size");
}

// The statement run once after connecting to PostgreSQL when its time-out could not ride in the
// start-up options.
QString postgresSessionSetup(int statementTimeoutSeconds, bool timeoutAtStartup)
{
    if (statementTimeoutSeconds <= 0 || timeoutAtStartup)
        return {};
    return QStringLiteral("SET statement_timeout = ")
        + QString::number(qint64(statementTimeoutSeconds) * 1000);
}

// Runs a session statement as a plain, forward-only batch and, for SQL Server, checks what it
// read back. An empty text when all is well, else what failed.
QString applySessionSetup(
    QSqlDatabase db, Dialect dialect, int statementTimeoutSeconds, bool timeoutAtStartup)
{
    const QString sql = dialect == Dialect::SqlServer
        ? sqlServerSessionBatch(statementTimeoutSeconds)
        : dialect == Dialect::PostgreSql
        ? postgresSessionSetup(statementTimeoutSeconds, timeoutAtStartup)
        : QString();
    if (sql.isEmpty())
        return {};
    QSqlQuery session(db);
    session.setForwardOnly(true);
    if (!session.exec(sql))
        return session.lastError().text();
    if (dialect != Dialect::SqlServer)
        return {};
    while (!session.isSelect() && session.nextResult()) { }
    if (!session.next())
        return session.lastError().isValid() ? session.lastError().text()
                                             : QStringLiteral("读不到会话设置");
    const qint64 lockTimeout = session.value(0).toLongLong();
    const qint64 textSize = session.value(1).toLongLong();
    // Read to the end, or FreeTDS cancels what is left: a round trip of its own.
    while (session.next()) { }
    while (session.nextResult()) { }
    const qint64 wantedLock
        = statementTimeoutSeconds > 0 ? qint64(statementTimeoutSeconds) * 1000 : lockTimeout;
    if (lockTimeout != wantedLock || textSize != kSqlServerTextSize)
        return QStringLiteral("会话设置没有生效（LOCK_TIMEOUT %1，应为 %2；TEXTSIZE %3，应为 %4）")
            .arg(lockTimeout)
            .arg(wantedLock)
            .arg(textSize)
            .arg(kSqlServerTextSize);
    return {};
}

} // namespace

ServerAddress splitAddress(const QString &address)
{
    const int comma = address.indexOf(QLatin1Char(','));
    if (comma < 0)
        return { address.trimmed(), QStringLiteral("1433") };
    const QString port = address.mid(comma + 1).trimmed();
    return { address.left(comma).trimmed(), port.isEmpty() ? QStringLiteral("1433") : port };
}

QString fillTemplate(const QString &connectionTemplate, const TemplateValues &values)
{
    const ServerAddress address = splitAddress(values.address);
    const bool odbc = connectionTemplate.startsWith(kOdbcPrefix, Qt::CaseInsensitive);
    // One pass, so a value holding "{pwd}" is not filled again.
    static const QRegularExpression placeholder(
        QStringLiteral("\\{(home|address|host|port|uid|pwd)\\}"));
    QString filled;
    qsizetype last = 0;
    auto match = placeholder.globalMatch(connectionTemplate);
    while (match.hasNext()) {
        const QRegularExpressionMatch m = match.next();
        filled += connectionTemplate.mid(last, m.capturedStart() - last);
        const QString key = m.captured(1);
        if (key == QLatin1String("home"))
            filled += QDir::fromNativeSeparators(values.home);
        else if (key == QLatin1String("address"))
            filled += values.address;
        else if (key == QLatin1String("host"))
            filled += address.host;
        else if (key == QLatin1String("port"))
            filled += address.port;
        else if (key == QLatin1String("uid"))
            filled += odbc ? odbcValue(values.uid) : values.uid;
        else
            filled += odbc ? odbcValue(values.pwd) : values.pwd;
        last = m.capturedEnd();
    }
    filled += connectionTemplate.mid(last);
    return filled;
}

Error errorFromSql(const QSqlError &error, SqlPhase phase)
{
    const QString text = error.text().trimmed();
    if (phase == SqlPhase::Opening)
        return { kErrorCannotConnect, text };
    // QSQLITE files every failed step as a connection error, a refused row too.
    if (isDuplicateKey(error))
        return { kErrorDuplicateKey, text };
    // Before the link test: QSQLITE files a busy wait that ran out as a connection error too.
    if (isTimeout(error) || isSqliteDiskFailure(error))
        return { kErrorNetwork, text };
    if (isLinkFailure(error))
        return { kErrorNetwork, text, true };
    // ODBC reports "native;native" when several diagnostics came back; the first one counts.
    bool ok = false;
    const int native = error.nativeErrorCode().section(QLatin1Char(';'), 0, 0).trimmed().toInt(&ok);
    return { ok && native != 0 ? native : kErrorUnknown, text };
}

Result<Connection> Connection::open(const QString &filledTemplate, const OpenOptions &options)
{
    const bool sqlite = filledTemplate.startsWith(kSqlitePrefix, Qt::CaseInsensitive);
    const bool odbc = filledTemplate.startsWith(kOdbcPrefix, Qt::CaseInsensitive);
    if (!sqlite && !odbc)
        return Error { kErrorCannotConnect,
            QStringLiteral("连接模板必须以 sqlite: 或 odbc: 开头") };

    const QString driver = sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QODBC");
    if (!QSqlDatabase::isDriverAvailable(driver))
        return Error { kErrorCannotConnect, QStringLiteral("Qt 数据库驱动 %1 未安装").arg(driver) };

    QString target = filledTemplate.mid(sqlite ? kSqlitePrefix.size() : kOdbcPrefix.size());
    const bool timeoutAtStartup
        = odbc && addPostgresStartupOptions(target, options.statementTimeoutSeconds);
    if (odbc)
        addFreeTdsDefaults(target, options.statementTimeoutSeconds);
    if (sqlite) {
        const QFileInfo file(target);
        if (!file.exists()) {
            if (!options.createSqliteFile)
                return Error { kErrorCannotConnect,
                    QStringLiteral("数据库文件 %1 不存在").arg(QDir::toNativeSeparators(target)) };
            if (!QDir().mkpath(file.absolutePath()))
                return Error { kErrorCannotConnect,
                    QStringLiteral("无法创建文件夹 %1")
                        .arg(QDir::toNativeSeparators(file.absolutePath())) };
        }
    }

    Connection connection;
    connection.m_name = uniqueConnectionName();
    Error failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, connection.m_name);
        db.setDatabaseName(target);
        const int seconds = qMax(1, options.timeoutSeconds);
        if (sqlite)
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(seconds * 1000));
        else
            db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(seconds));
        if (!db.open()) {
            failure = errorFromSql(db.lastError(), SqlPhase::Opening);
        } else {
            connection.m_dialect = dialectOf(db);
            if (odbc)
                connection.m_statementTimeoutSeconds = options.statementTimeoutSeconds;
            // Bounded like a statement: a server that accepts the login and then goes silent
            // would otherwise hold the open for good.
            auto problem = std::make_shared<QString>();
            const Dialect dialect = connection.m_dialect;
            const int bound = options.statementTimeoutSeconds;
            if (!connection.runWithinBound([problem, db, dialect, bound, timeoutAtStartup] {
                    *problem = applySessionSetup(db, dialect, bound, timeoutAtStartup);
                }))
                failure = { kErrorCannotConnect, connection.boundExceeded().message };
            else if (!problem->isEmpty())
                failure = { kErrorCannotConnect, *problem };
        }
    }
    if (failure.number != 0)
        return failure;
    return connection;
}

Connection::Connection(Connection &&other) noexcept
    : m_name(std::exchange(other.m_name, QString()))
    , m_dialect(other.m_dialect)
    , m_statementTimeoutSeconds(other.m_statementTimeoutSeconds)
    , m_abandoned(other.m_abandoned)
    , m_inTransaction(std::exchange(other.m_inTransaction, false))
{ }

Connection &Connection::operator=(Connection &&other) noexcept
{
    if (this != &other) {
        release();
        m_name = std::exchange(other.m_name, QString());
        m_dialect = other.m_dialect;
        m_statementTimeoutSeconds = other.m_statementTimeoutSeconds;
        m_abandoned = other.m_abandoned;
        m_inTransaction = std::exchange(other.m_inTransaction, false);
    }
    return *this;
}

bool Connection::runWithinBound(const std::function<void()> &work)
{
    if (m_abandoned)
        return false;
    if (m_statementTimeoutSeconds <= 0) {
        work();
        return true;
    }
    // Shared with the worker, which may outlive this call when the bound passes.
    struct Call
    {
        std::function<void()> work;
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
    };
    auto call = std::make_shared<Call>();
    call->work = work;
    std::thread([call] {
        call->work();
        call->work = nullptr; // what it holds is let go before the caller goes on
        const std::lock_guard lock(call->mutex);
        call->done = true;
        call->finished.notify_all();
    }).detach();
    std::unique_lock lock(call->mutex);
    const auto bound = std::chrono::seconds(m_statementTimeoutSeconds + kSilentLinkGraceSeconds);
    if (call->finished.wait_for(lock, bound, [&call] { return call->done; }))
        return true;
    m_abandoned = true;
    return false;
}

Error Connection::boundExceeded() const
{
    return { kErrorNetwork,
        QStringLiteral(
            "服务器在 %1 秒内没有回应，连接可能已经断开。这次操作没有完成，请检查网络后重试。")
            .arg(m_statementTimeoutSeconds + kSilentLinkGraceSeconds) };
}

Connection::~Connection()
{
    release();
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

void Connection::release()
{
    if (m_name.isEmpty())
        return;
    // A call stuck in the driver still uses the connection: it is left to it, not closed.
    if (m_abandoned) {
        m_name.clear();
        return;
    }
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
}

Result<Connection> openLocal(const Settings &settings)
{
    const QString filled
        = fillTemplate(settings.localTemplate, { settings.homeFolder, {}, {}, {} });
    const bool sqlite = filled.startsWith(kSqlitePrefix, Qt::CaseInsensitive);
    const QFileInfo file(filled.mid(kSqlitePrefix.size()));
    // A file of zero bytes (left by a full disk or a failed copy) is an empty database to SQLite:
    // it gets the schema like a missing one.
    const bool fresh = sqlite && (!file.exists() || file.size() == 0);
    OpenOptions options;
    options.createSqliteFile = true;
    options.timeoutSeconds = kLocalBusyTimeoutSeconds;
    options.statementTimeoutSeconds = settings.statementTimeoutSeconds;
    Result<Connection> connection = Connection::open(filled, options);
    if (!connection)
        return connection;
    if (sqlite && !fresh) {
        // SQLite opens any file; only the first read tells that it is no database. The file
        // may be the user's only copy of their questions, so it is reported, never replaced.
        QSqlQuery probe(connection->database());
        if (!probe.exec(QStringLiteral("select count(*) from sqlite_master"))
            && (probe.lastError().nativeErrorCode().toInt() & 0xff) == kSqliteNotADatabase)
            return Error { kErrorCannotConnect,
                QStringLiteral("本地数据库文件 %1 不是数据库文件或已经损坏（%2）。文件没有改动；"
                               "请把它移到别处或改名后重新打开软件，软件会建立新的本地数据库。")
                    .arg(QDir::toNativeSeparators(file.filePath()), probe.lastError().text()) };
    }
    if (!fresh)
        return connection;
    if (Result<void> schema = applySchema(*connection); !schema) {
        // Leave no half-made file behind: the next start tries again from scratch.
        connection = Result<Connection>(schema.error()); // closes the file before removing it
        QFile::remove(filled.mid(kSqlitePrefix.size()));
        return Error { kErrorCannotConnect,
            QStringLiteral("无法建立本地数据库：%1").arg(schema.error().message) };
    }
    return connection;
}

Result<Connection> openServer(const Settings &settings, const QString &address, int timeoutSeconds)
{
    const QString filled = fillTemplate(settings.serverTemplate,
        { settings.homeFolder, address, settings.serverLogin, settings.serverPassword });
    OpenOptions options;
    options.timeoutSeconds = timeoutSeconds;
    options.statementTimeoutSeconds = settings.statementTimeoutSeconds;
    return Connection::open(filled, options);
}
