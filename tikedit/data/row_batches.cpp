#include "data/row_batches.h"

#include "data/query.h"
#include "data/sqlserver_statements.h"

#include <QHash>

#include <optional>

namespace {

// SQL Server takes at most 1,000 rows in a VALUES list and 2,100 parameters in a statement.
// psqlODBC loses step with the server once a statement's parameter description passes 32 KB
// (about 8,000 parameters, measured with psqlODBC 13); SQLite takes 32,766 since 3.32. Fewer
// statements are fewer round trips. Jet has no multi-row VALUES.
constexpr int kStatementRows = 1000;
constexpr qint64 kStatementBytes = 8 * 1024 * 1024;

QString rowMarks(qsizetype columns)
{
    return QLatin1Char('(') + QStringList(columns, QStringLiteral("?")).join(QStringLiteral(", "))
        + QLatin1Char(')');
}

// "INSERT … VALUES" for count rows; with keyColumns, the statement hands back the new ids and
// those columns.
QString insertStatement(Dialect dialect, const QString &table, const QStringList &columns,
    qsizetype count, const QStringList &keyColumns)
{
    const QString names = columns.join(QStringLiteral(", "));
    const QString values = QStringLiteral(" VALUES ")
        + QStringList(count, rowMarks(columns.size())).join(QStringLiteral(", "));
    if (keyColumns.isEmpty())
        return QStringLiteral("INSERT INTO %1 (%2)%3").arg(table, names, values);
    if (dialect == Dialect::SqlServer)
        return sqlServerInsertReturning(
            table, QLatin1Char('(') + names + QStringLiteral(") "), keyColumns, values.trimmed());
    return QStringLiteral("INSERT INTO %1 (%2)%3 RETURNING id, %4")
        .arg(table, names, values, keyColumns.join(QStringLiteral(", ")));
}

// Sends the rows statement by statement; with keyColumns, collects the rows the statements
// hand back into returned.
Result<int> insertInStatements(Connection &connection, const QString &table,
    const QStringList &columns, const QList<QVariantList> &rows, const QStringList &keyColumns,
    QList<Row> *returned)
{
    QList<qint64> rowBytes;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).size() != columns.size())
            return Error { kErrorUnknown, QStringLiteral("第 %1 行的值个数与列数不符").arg(i + 1) };
        rowBytes << valueBytes(rows.at(i));
    }
    const QList<qsizetype> ends
        = statementEnds(statementBounds(connection.dialect()), columns.size(), rowBytes);
    // One statement is atomic of its own: a transaction would only add round trips. Within the
    // caller's transaction the rows stand or fall with it.
    std::optional<Transaction> transaction;
    if (ends.size() > 1 && !connection.inTransaction()) {
        Result<Transaction> begun = Transaction::begin(connection);
        if (!begun)
            return begun.error();
        transaction.emplace(std::move(*begun));
    }
    qsizetype start = 0;
    for (const qsizetype end : ends) {
        QVariantList binds;
        for (qsizetype i = start; i < end; ++i)
            binds << rows.at(i);
        const QString sql
            = insertStatement(connection.dialect(), table, columns, end - start, keyColumns);
        if (returned) {
            const Result<QList<Row>> back = runReturningRows(connection, sql, binds);
            if (!back)
                return back.error();
            *returned << *back;
        } else if (const Result<int> done = execute(connection, sql, binds); !done) {
            return done.error();
        }
        start = end;
    }
    if (transaction) {
        if (Result<void> committed = transaction->commit(); !committed)
            return committed.error();
    }
    return int(rows.size());
}

QString keyOf(const QVariantList &values)
{
    QStringList parts;
    for (const QVariant &value : values)
        parts << value.toString();
    return parts.join(QChar(0x1F));
}

} // namespace

StatementBounds statementBounds(Dialect dialect)
{
    switch (dialect) {
    case Dialect::PostgreSql:
        return { kStatementRows, 4000, kStatementBytes };
    case Dialect::Sqlite:
        return { kStatementRows, 30000, kStatementBytes };
    case Dialect::Access:
        return { 1, 2000, kStatementBytes };
    case Dialect::SqlServer:
    case Dialect::Unknown:
        break;
    }
    return { kStatementRows, 2000, kStatementBytes };
}

qint64 valueBytes(const QVariantList &values)
{
    qint64 bytes = 0;
    for (const QVariant &value : values) {
        if (value.isNull())
            bytes += 4;
        else if (value.metaType().id() == QMetaType::QByteArray)
            bytes += value.toByteArray().size();
        else if (value.metaType().id() == QMetaType::QString)
            bytes += 2 * value.toString().size();
        else
            bytes += 16;
    }
    return bytes;
}

QList<qsizetype> statementEnds(
    const StatementBounds &bounds, qsizetype parametersPerRow, const QList<qint64> &rowBytes)
{
    const qsizetype perStatement = qMax<qsizetype>(
        1, qMin<qsizetype>(bounds.rows, bounds.parameters / qMax<qsizetype>(1, parametersPerRow)));
    QList<qsizetype> ends;
    qsizetype start = 0;
    while (start < rowBytes.size()) {
        qsizetype end = start;
        qint64 bytes = 0;
        while (end < rowBytes.size() && end - start < perStatement
            && (end == start || bytes + rowBytes.at(end) <= bounds.bytes)) {
            bytes += rowBytes.at(end);
            ++end;
        }
        ends << end;
        start = end;
    }
    return ends;
}

Result<int> insertRowBatches(Connection &connection, const QString &table,
    const QStringList &columns, const QList<QVariantList> &rows)
{
    if (rows.isEmpty())
        return 0;
    return insertInStatements(connection, table, columns, rows, {}, nullptr);
}

Result<QList<qint64>> insertRowBatchesReturningIds(Connection &connection, const QString &table,
    const QStringList &columns, const QList<QVariantList> &rows, const QStringList &keyColumns)
{
    if (rows.isEmpty())
        return QList<qint64>();
    if (connection.dialect() == Dialect::Access || connection.dialect() == Dialect::Unknown)
        return Error { kErrorUnknown,
            QStringLiteral("这种数据库不能一次写入多行并读回编号，批量导入需要 PostgreSQL、SQL "
                           "Server 或 SQLite") };
    QList<qsizetype> keyIndices;
    for (const QString &key : keyColumns)
        keyIndices << columns.indexOf(key);
    QHash<QString, qsizetype> rowOfKey;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QVariantList key;
        for (const qsizetype index : std::as_const(keyIndices))
            key << rows.at(i).value(index);
        rowOfKey.insert(keyOf(key), i);
    }
    if (rowOfKey.size() != rows.size())
        return Error { kErrorUnknown,
            QStringLiteral("要写入的几行的 %1 相同，分不清各行的编号")
                .arg(keyColumns.join(QStringLiteral("、"))) };

    QList<Row> returned;
    if (Result<int> written
        = insertInStatements(connection, table, columns, rows, keyColumns, &returned);
        !written)
        return written.error();
    QList<qint64> ids(rows.size(), -1);
    for (const Row &row : std::as_const(returned)) {
        QVariantList key;
        for (const QString &column : keyColumns)
            key << row.value(column);
        const auto found = rowOfKey.constFind(keyOf(key));
        if (found != rowOfKey.constEnd())
            ids[*found] = row.integer(QStringLiteral("id"), -1);
    }
    if (returned.size() != rows.size() || ids.contains(-1))
        return Error { kErrorUnknown,
            QStringLiteral("数据库返回的新行编号与写入的行数对不上（写入 %1 行，返回 %2 个）")
                .arg(rows.size())
                .arg(returned.size()) };
    return ids;
}
