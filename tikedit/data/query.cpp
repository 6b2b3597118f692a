#include "data/query.h"

#include "data/sqlserver_statements.h"
#include "data/sqlserver_texts.h"

#include <QSqlQuery>

#include <memory>
#include <utility>

namespace {

// Rows fetched within one bounded call: a page of a large result costs one wait at most, and
// a visitor that stops early leaves little fetched for nothing.
constexpr int kRowsPerFetch = 500;

// Longest LIKE pattern each engine takes: SQL Server documents 8,000 bytes (UTF-16), SQLite
// refuses patterns over 50,000 bytes ("pattern too complex").
constexpr qsizetype kSqlServerLikePatternBytes = 8000;
constexpr qsizetype kSqliteLikePatternBytes = 50000;

// The statement, prepared, bound and run within the connection's bound, and then (still within
// it) whatever read does with the result: FreeTDS streams rows, so fetching waits on the server
// as much as running does. The query is shared with the worker, so one left behind by a silent
// link keeps what it uses alive; read must hold copies too.
Result<std::shared_ptr<QSqlQuery>> run(Connection &connection, const QString &sql,
    const QVariantList &binds, const std::function<void(QSqlQuery &)> &read = {})
{
    auto query = std::make_shared<QSqlQuery>(connection.database());
    query->setForwardOnly(true);
    const BoundStatement statement = connection.dialect() == Dialect::SqlServer
        ? withUnicodeTexts(sql, binds)
        : BoundStatement { sql, binds };
    auto ok = std::make_shared<bool>(false);
    const bool inTime = connection.runWithinBound([ok, query, statement, read] {
        // FreeTDS runs a prepared statement as sp_prepexec and frees it with sp_unprepare, two
        // round trips; a statement without values goes unprepared, as one plain batch.
        if (statement.binds.isEmpty()) {
            *ok = query->exec(statement.sql);
        } else {
            if (!query->prepare(statement.sql))
                return;
            for (const QVariant &value : statement.binds)
                query->addBindValue(value);
            *ok = query->exec();
        }
        if (*ok && read)
            read(*query);
    });
    if (!inTime)
        return connection.boundExceeded();
    if (!*ok)
        return errorFromSql(query->lastError(), SqlPhase::Statement);
    return query;
}

// More work on a query run() returned, within the same bound.
bool continueWithinBound(Connection &connection, const std::shared_ptr<QSqlQuery> &query,
    const std::function<void(QSqlQuery &)> &work)
{
    return connection.runWithinBound([query, work] { work(*query); });
}

// A commit or rollback, bounded like a statement.
Result<void> endTransaction(Connection &connection, bool commit)
{
    auto ok = std::make_shared<bool>(false);
    auto error = std::make_shared<QSqlError>();
    if (!connection.runWithinBound([ok, error, commit, db = connection.database()]() mutable {
            *ok = commit ? db.commit() : db.rollback();
            *error = db.lastError();
        }))
        return connection.boundExceeded();
    if (!*ok)
        return errorFromSql(*error, SqlPhase::Statement);
    return {};
}

QStringList columnNames(const QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    QStringList names;
    names.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

Row currentRow(const QSqlQuery &query, const QStringList &names)
{
    QVariantList values;
    values.reserve(names.size());
    // Forward-only ODBC results must be read column by column in order.
    for (int i = 0; i < names.size(); ++i)
        values << query.value(i);
    return Row(names, values);
}

// What has been read of a statement's results so far. Only the first result set with columns
// is handed on; every later result is read to its end and dropped, so that an error in it (a
// trigger's, a statement after the rows) is seen rather than lost, and the driver has nothing
// left to cancel (FreeTDS sends a cancel for a result dropped early: a round trip of its own).
struct Reading
{
    QStringList names; // columns of the result set being read
    QList<Row> rows; // rows read and not yet handed on
    QSqlError error;
    bool done = false; // every result read to its end, or an error
};

// A failed fetch also ends next() and nextResult(); only the error tells it from the end.
void readToEnd(QSqlQuery &query, Reading &reading)
{
    while (query.nextResult()) {
        while (query.next()) { }
        if (query.lastError().isValid())
            break;
    }
    if (query.lastError().isValid())
        reading.error = query.lastError();
    reading.done = true;
}

// Positions the query on its first result set with columns (a batch may start with row counts).
void startReading(QSqlQuery &query, Reading &reading)
{
    while (!query.isSelect()) {
        if (!query.nextResult()) {
            if (query.lastError().isValid())
                reading.error = query.lastError();
            reading.done = true;
            return;
        }
    }
    reading.names = columnNames(query);
}

// Reads up to limit more rows into reading.rows; past the last row, the remaining results.
void fetchRows(QSqlQuery &query, Reading &reading, int limit)
{
    for (int i = 0; i < limit; ++i) {
        if (!query.next()) {
            if (query.lastError().isValid()) {
                reading.error = query.lastError();
                reading.done = true;
            } else {
                readToEnd(query, reading);
            }
            return;
        }
        reading.rows << currentRow(query, reading.names);
    }
}

// The rows of the last result set with columns, every result read: a batch that writes and then
// selects what it wrote hands its rows back last.
void readLastResultSet(QSqlQuery &query, Reading &reading)
{
    do {
        if (!query.isSelect())
            continue;
        reading.names = columnNames(query);
        reading.rows.clear();
        while (query.next())
            reading.rows << currentRow(query, reading.names);
        if (query.lastError().isValid())
            break;
    } while (query.nextResult());
    if (query.lastError().isValid())
        reading.error = query.lastError();
    reading.done = true;
}

QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QStringList columnsOf(const QList<Field> &fields)
{
    QStringList columns;
    for (const Field &field : fields)
        columns << field.column;
    return columns;
}

QVariantList valuesOf(const QList<Field> &fields)
{
    QVariantList values;
    for (const Field &field : fields)
        values << field.value;
    return values;
}

} // namespace

Row::Row(QStringList names, QVariantList values)
    : m_names(std::move(names))
    , m_values(std::move(values))
{ }

Row::Row(const QSqlRecord &record)
{
    for (int i = 0; i < record.count(); ++i) {
        m_names << record.fieldName(i);
        m_values << record.value(i);
    }
}

int Row::indexOf(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant Row::value(const QString &name) const
{
    const int index = indexOf(name);
    return index < 0 ? QVariant() : m_values.at(index);
}

bool Row::isNull(const QString &name) const
{
    const QVariant field = value(name);
    return !field.isValid() || field.isNull();
}

QString Row::text(const QString &name) const
{
    return isNull(name) ? QString() : value(name).toString();
}

qint64 Row::integer(const QString &name, qint64 fallback) const
{
    if (isNull(name))
        return fallback;
    bool ok = false;
    const qint64 number = value(name).toLongLong(&ok);
    return ok ? number : fallback;
}

QDateTime Row::dateTime(const QString &name) const
{
    if (isNull(name))
        return {};
    const QVariant field = value(name);
    if (field.metaType().id() == QMetaType::QDateTime)
        return field.toDateTime();
    // SQLite keeps date-times as ISO text.
    const QString text = field.toString().trimmed();
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!parsed.isValid())
        parsed = field.toDateTime();
    return parsed;
}

QByteArray Row::bytes(const QString &name) const
{
    return isNull(name) ? QByteArray() : value(name).toByteArray();
}

void Row::setValue(const QString &name, const QVariant &value)
{
    const int index = indexOf(name);
    if (index >= 0) {
        m_values[index] = value;
    } else {
        m_names << name;
        m_values << value;
    }
}

QString escapeLike(const QString &value)
{
    QString escaped;
    escaped.reserve(value.size() + 8);
    for (const QChar c : value) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')
            || c == QLatin1Char('['))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

QVariant bytesValue(const QVariant &value)
{
    return value.isNull() ? nullBytes() : QVariant(value.toByteArray());
}

QString textOperand(Dialect dialect, const QString &column)
{
    return dialect == Dialect::SqlServer ? QStringLiteral("CAST(%1 AS nvarchar(max))").arg(column)
                                         : column;
}

QString bytesOperand(Dialect dialect, const QString &column)
{
    return dialect == Dialect::SqlServer ? QStringLiteral("CAST(%1 AS varbinary(max))").arg(column)
                                         : column;
}

QString exactTextMatch(
    Dialect dialect, const QString &column, const QString &value, QVariantList &binds)
{
    const QString pattern = escapeLike(value);
    if (dialect == Dialect::SqlServer && pattern.size() * 2 > kSqlServerLikePatternBytes) {
        binds << value << qint64(value.size()) * 2;
        return QStringLiteral("(CAST(%1 AS nvarchar(max)) COLLATE Latin1_General_BIN2 = ? AND "
                              "DATALENGTH(%1) = ?)")
            .arg(column);
    }
    if (dialect == Dialect::Sqlite && pattern.toUtf8().size() > kSqliteLikePatternBytes) {
        binds << value;
        return column + QStringLiteral(" = ?");
    }
    binds << pattern;
    return likeExact(column);
}

std::optional<qint64> storedTimeKey(const QDateTime &time, Dialect first, Dialect second)
{
    if (!time.isValid())
        return std::nullopt;
    const qint64 milliseconds = time.toMSecsSinceEpoch();
    if (first != Dialect::SqlServer && second != Dialect::SqlServer)
        return milliseconds;
    // datetime rounds to the nearest 1/300 s (x.xx0, x.xx3, x.xx7); a day is a whole number of
    // ticks, so counting from 1970 rounds as counting from midnight does. A time read back
    // through ODBC has its fraction cut to whole milliseconds, which rounds to the same tick.
    const qint64 scaled = milliseconds * 3 + 5;
    return scaled >= 0 ? scaled / 10 : -((-scaled + 9) / 10);
}

QString likeExact(const QString &column)
{
    return column + QStringLiteral(" LIKE ? ESCAPE '\\'");
}

Result<int> execute(Connection &connection, const QString &sql, const QVariantList &binds)
{
    auto affected = std::make_shared<int>(-1);
    auto reading = std::make_shared<Reading>();
    const auto query = run(connection, sql, binds, [affected, reading](QSqlQuery &ran) {
        *affected = ran.numRowsAffected();
        readToEnd(ran, *reading);
    });
    if (!query)
        return query.error();
    if (reading->error.isValid())
        return errorFromSql(reading->error, SqlPhase::Statement);
    return *affected;
}

Result<QList<Row>> selectRows(Connection &connection, const QString &sql, const QVariantList &binds)
{
    QList<Row> rows;
    Result<void> done = forEachRow(connection, sql, binds, [&rows](const Row &row) {
        rows << row;
        return true;
    });
    if (!done)
        return done.error();
    return rows;
}

Result<std::optional<Row>> selectFirstRow(
    Connection &connection, const QString &sql, const QVariantList &binds)
{
    std::optional<Row> first;
    Result<void> done = forEachRow(connection, sql, binds, [&first](const Row &row) {
        first = row;
        return false;
    });
    if (!done)
        return done.error();
    return first;
}

Result<QVariant> selectValue(Connection &connection, const QString &sql, const QVariantList &binds)
{
    Result<std::optional<Row>> first = selectFirstRow(connection, sql, binds);
    if (!first)
        return first.error();
    if (!first->has_value() || (*first)->count() == 0)
        return QVariant();
    return (*first)->value(0);
}

Result<void> forEachRow(Connection &connection, const QString &sql, const QVariantList &binds,
    const std::function<bool(const Row &)> &visit)
{
    auto reading = std::make_shared<Reading>();
    const auto fetch = [reading](QSqlQuery &query) { fetchRows(query, *reading, kRowsPerFetch); };
    const auto ran = run(connection, sql, binds, [reading, fetch](QSqlQuery &query) {
        startReading(query, *reading);
        if (!reading->done)
            fetch(query);
    });
    if (!ran)
        return ran.error();
    while (true) {
        const QList<Row> rows = std::exchange(reading->rows, {});
        for (const Row &row : rows) {
            if (visit(row))
                continue;
            // What is left is dropped within the bound: FreeTDS cancels it on the wire.
            if (!reading->done
                && !continueWithinBound(connection, *ran, [](QSqlQuery &query) { query.finish(); }))
                return connection.boundExceeded();
            return {};
        }
        if (reading->error.isValid())
            return errorFromSql(reading->error, SqlPhase::Statement);
        if (reading->done)
            return {};
        if (!continueWithinBound(connection, *ran, fetch))
            return connection.boundExceeded();
    }
}

Result<QList<Row>> runReturningRows(
    Connection &connection, const QString &sql, const QVariantList &binds)
{
    auto reading = std::make_shared<Reading>();
    const auto ran = run(connection, sql, binds,
        [reading](QSqlQuery &query) { readLastResultSet(query, *reading); });
    if (!ran)
        return ran.error();
    if (reading->error.isValid())
        return errorFromSql(reading->error, SqlPhase::Statement);
    return reading->rows;
}

Result<qint64> insertRow(Connection &connection, const QString &table, const QList<Field> &fields)
{
    const QString columns = fields.isEmpty()
        ? QString()
        : QLatin1Char('(') + columnsOf(fields).join(QStringLiteral(", ")) + QStringLiteral(") ");
    const QString values = fields.isEmpty()
        ? QStringLiteral("DEFAULT VALUES")
        : QStringLiteral("VALUES ") + placeholders(fields.size());
    const QString into = QStringLiteral("INSERT INTO %1 %2").arg(table, columns);

    // PostgreSQL and SQL Server hand the id back on the statement itself; SQLite and Jet are
    // asked on the same connection right after, unlike the session-wide queries of QODBC.
    QString sql;
    QString lastId;
    switch (connection.dialect()) {
    case Dialect::PostgreSql:
        sql = into + values + QStringLiteral(" RETURNING id");
        break;
    case Dialect::SqlServer:
        sql = sqlServerInsertReturning(table, columns, {}, values);
        break;
    case Dialect::Sqlite:
        sql = into + values;
        lastId = QStringLiteral("SELECT last_insert_rowid()");
        break;
    case Dialect::Access:
        sql = into + values;
        lastId = QStringLiteral("SELECT @@IDENTITY");
        break;
    case Dialect::Unknown:
        return Error { kErrorUnknown, QStringLiteral("无法识别数据库类型，读不到新行的编号") };
    }

    Result<QList<Row>> rows = runReturningRows(connection, sql, valuesOf(fields));
    if (rows && !lastId.isEmpty())
        rows = runReturningRows(connection, lastId, {});
    if (!rows)
        return rows.error();
    if (rows->isEmpty())
        return Error { kErrorUnknown, QStringLiteral("数据库没有返回新行的编号") };
    bool ok = false;
    const qint64 id = rows->first().value(0).toLongLong(&ok);
    if (!ok)
        return Error { kErrorUnknown, QStringLiteral("数据库返回的新行编号无效") };
    return id;
}

Result<int> updateRows(Connection &connection, const QString &table, const QList<Field> &fields,
    const QString &where, const QVariantList &whereBinds)
{
    if (fields.isEmpty())
        return 0;
    QStringList assignments;
    for (const Field &field : fields)
        assignments << field.column + QStringLiteral(" = ?");
    QString sql
        = QStringLiteral("UPDATE %1 SET %2").arg(table, assignments.join(QStringLiteral(", ")));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return execute(connection, sql, valuesOf(fields) + whereBinds);
}

Result<Transaction> Transaction::begin(Connection &connection)
{
    auto ok = std::make_shared<bool>(false);
    auto error = std::make_shared<QSqlError>();
    if (!connection.runWithinBound([ok, error, db = connection.database()]() mutable {
            *ok = db.transaction();
            *error = db.lastError();
        }))
        return connection.boundExceeded();
    if (!*ok)
        return errorFromSql(*error, SqlPhase::Statement);
    connection.m_inTransaction = true;
    return Transaction(&connection);
}

Transaction::Transaction(Transaction &&other) noexcept
    : m_connection(std::exchange(other.m_connection, nullptr))
{ }

Transaction::~Transaction()
{
    if (m_connection) {
        (void)endTransaction(*m_connection, false);
        m_connection->m_inTransaction = false;
    }
}

Result<void> Transaction::commit()
{
    if (!m_connection)
        return Error { kErrorUnknown, QStringLiteral("事务已经结束") };
    Connection &connection = *std::exchange(m_connection, nullptr);
    const Result<void> committed = endTransaction(connection, true);
    if (!committed)
        (void)endTransaction(connection, false);
    connection.m_inTransaction = false;
    return committed;
}
