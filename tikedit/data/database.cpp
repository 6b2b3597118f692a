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
// (1222), the ODBC query time-out (HYT00, "Query timeout expired") and SQLite's busy wait.
bool isTimeout(const QSqlError &error)
{
    static const QLatin1String markers[] = {
        QLatin1String("statement timeout"),
        QLatin1String("Query timeout expired"),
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

// The statement run once after connecting: FreeTDS cuts long texts and pictures at its default
// text size without SET TEXTSIZE; the server's own statement (PostgreSQL) or lock (SQL Server)
// time-out ends a wait the server can still answer, with its own text.
QString sessionSetup(Dialect dialect, int statementTimeoutSeconds, bool timeoutAtStartup)
{
    const QString milliseconds = QString::number(qint64(statementTimeoutSeconds) * 1000);
    switch (dialect) {
    case Dialect::SqlServer:
        return statementTimeoutSeconds > 0
            ? QStringLiteral("SET TEXTSIZE 2147483647; SET LOCK_TIMEOUT ") + milliseconds
            : QStringLiteral("SET TEXTSIZE 2147483647");
    case Dialect::PostgreSql:
        return statementTimeoutSeconds > 0 && !timeoutAtStartup
            ? QStringLiteral("SET statement_timeout = ") + milliseconds
            : QString();
    default:
        return {};
    }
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
    if (isLinkFailure(error) || isSqliteDiskFailure(error) || isTimeout(error))
        return { kErrorNetwork, text };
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
            const QString setup = sessionSetup(
                connection.m_dialect, options.statementTimeoutSeconds, timeoutAtStartup);
            if (!setup.isEmpty()) {
                QSqlQuery session(db);
                if (!session.exec(setup))
                    failure = errorFromSql(session.lastError(), SqlPhase::Opening);
            }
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
