#include "data/query.h"

#include <QSqlQuery>

#include <memory>
#include <utility>

namespace {

// The statement, prepared, bound and run within the connection's bound: every step may wait on
// the server or on the driver's lock of a connection given up earlier. The query is shared with
// the worker, so one left behind by a silent link keeps what it uses alive.
Result<std::shared_ptr<QSqlQuery>> run(
    Connection &connection, const QString &sql, const QVariantList &binds)
{
    auto query = std::make_shared<QSqlQuery>(connection.database());
    query->setForwardOnly(true);
    auto ok = std::make_shared<bool>(false);
    const bool inTime = connection.runWithinBound([ok, query, sql, binds] {
        if (!query->prepare(sql))
            return;
        for (const QVariant &value : binds)
            query->addBindValue(value);
        *ok = query->exec();
    });
    if (!inTime)
        return connection.boundExceeded();
    if (!*ok)
        return errorFromSql(query->lastError(), SqlPhase::Statement);
    return query;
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

// A failed fetch also ends next(); only the error tells it from the end of the rows.
Result<void> fetchFailure(const QSqlQuery &query)
{
    if (query.lastError().isValid())
        return errorFromSql(query.lastError(), SqlPhase::Statement);
    return {};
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

QString likeExact(const QString &column)
{
    return column + QStringLiteral(" LIKE ? ESCAPE '\\'");
}

Result<int> execute(Connection &connection, const QString &sql, const QVariantList &binds)
{
    const auto query = run(connection, sql, binds);
    if (!query)
        return query.error();
    return (*query)->numRowsAffected();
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
    const auto ran = run(connection, sql, binds);
    if (!ran)
        return ran.error();
    QSqlQuery &query = **ran;
    const QStringList names = columnNames(query);
    while (query.next()) {
        if (!visit(currentRow(query, names)))
            return {};
    }
    return fetchFailure(query);
}

Result<qint64> insertRow(Connection &connection, const QString &table, const QList<Field> &fields)
{
    const QString columns
        = QLatin1Char('(') + columnsOf(fields).join(QStringLiteral(", ")) + QLatin1Char(')');
    const QString values = fields.isEmpty()
        ? QStringLiteral("DEFAULT VALUES")
        : QStringLiteral("VALUES ") + placeholders(fields.size());
    const QString into = fields.isEmpty()
        ? QStringLiteral("INSERT INTO %1 ").arg(table)
        : QStringLiteral("INSERT INTO %1 %2 ").arg(table, columns);

    // PostgreSQL and SQL Server hand the id back on the statement itself; SQLite and Jet are
    // asked on the same connection right after, unlike the session-wide queries of QODBC.
    QString sql;
    QString lastId;
    switch (connection.dialect()) {
    case Dialect::PostgreSql:
        sql = into + values + QStringLiteral(" RETURNING id");
        break;
    case Dialect::SqlServer:
        sql = into + QStringLiteral("OUTPUT INSERTED.id ") + values;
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

    auto ran = run(connection, sql, valuesOf(fields));
    if (!ran)
        return ran.error();
    if (!lastId.isEmpty()) {
        (*ran)->finish();
        ran = run(connection, lastId, {});
        if (!ran)
            return ran.error();
    }
    QSqlQuery &query = **ran;
    if (!query.next()) {
        if (Result<void> failed = fetchFailure(query); !failed)
            return failed.error();
        return Error { kErrorUnknown, QStringLiteral("数据库没有返回新行的编号") };
    }
    bool ok = false;
    const qint64 id = query.value(0).toLongLong(&ok);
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
