#include "sync/batch_writes.h"

#include "data/query.h"

#include <QSqlField>
#include <QSqlRecord>

namespace {

// SQL Server takes at most 1,000 rows in a VALUES list and 2,100 parameters in a statement.
// psqlODBC loses step with the server once a statement's parameter description passes 32 KB
// (about 8,000 parameters, measured with psqlODBC 13); SQLite takes 32,766 since 3.32. Fewer
// statements are fewer round trips. Jet has no multi-row VALUES.
constexpr int kStatementRows = 1000;

int statementParameters(Dialect dialect)
{
    switch (dialect) {
    case Dialect::PostgreSql:
        return 4000;
    case Dialect::Sqlite:
        return 30000;
    case Dialect::SqlServer:
    case Dialect::Access:
    case Dialect::Unknown:
        break;
    }
    return 2000;
}

int rowsPerStatement(Dialect dialect, qsizetype columns)
{
    if (dialect == Dialect::Access)
        return 1;
    return qMax(
        1, qMin(kStatementRows, statementParameters(dialect) / int(qMax<qsizetype>(1, columns))));
}

QString marks(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("?");
    return list.join(QStringLiteral(", "));
}

// PostgreSQL types a VALUES list of bound parameters as text unless told; each cast names the
// type of the target column it feeds.
QString postgresType(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QStringLiteral("bigint");
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("double precision");
    case QMetaType::Bool:
        return QStringLiteral("boolean");
    case QMetaType::QDateTime:
        return QStringLiteral("timestamp");
    case QMetaType::QDate:
        return QStringLiteral("date");
    case QMetaType::QTime:
        return QStringLiteral("time");
    case QMetaType::QByteArray:
        return QStringLiteral("bytea");
    default:
        return QStringLiteral("text");
    }
}

// One VALUES row: "(?, ?, …)", with casts to the target's column types on PostgreSQL.
QString valuesRow(Dialect dialect, const QStringList &types)
{
    if (dialect != Dialect::PostgreSql)
        return QLatin1Char('(') + marks(types.size()) + QLatin1Char(')');
    QStringList casts;
    for (const QString &type : types)
        casts << QStringLiteral("CAST(? AS %1)").arg(type);
    return QLatin1Char('(') + casts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QStringList valueNames(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("v%1").arg(i);
    return names;
}

QString updateStatement(Dialect dialect, const QString &table, const QString &keyColumn,
    const QStringList &columns, const QString &valuesList)
{
    const QStringList names = valueNames(columns.size());
    QStringList assignments;
    for (int i = 0; i < columns.size(); ++i)
        assignments << QStringLiteral("%1 = v.%2").arg(columns.at(i), names.at(i));
    const QString set = assignments.join(QStringLiteral(", "));
    const QString alias = QStringLiteral("v(k, %1)").arg(names.join(QStringLiteral(", ")));
    switch (dialect) {
    case Dialect::PostgreSql:
        return QStringLiteral("UPDATE %1 SET %2 FROM (VALUES %3) AS %4 WHERE %1.%5 = v.k")
            .arg(table, set, valuesList, alias, keyColumn);
    case Dialect::SqlServer:
        return QStringLiteral("UPDATE t SET %2 FROM %1 AS t JOIN (VALUES %3) AS %4 ON t.%5 = v.k")
            .arg(table, set, valuesList, alias, keyColumn);
    case Dialect::Sqlite:
        return QStringLiteral("WITH %4 AS (VALUES %3) UPDATE %1 SET %2 FROM v WHERE %1.%5 = v.k")
            .arg(table, set, valuesList, alias, keyColumn);
    case Dialect::Access:
    case Dialect::Unknown:
        break;
    }
    return {};
}

Result<QStringList> columnTypes(
    Connection &target, const QString &table, const QString &keyColumn, const QStringList &columns)
{
    QStringList types;
    if (target.dialect() != Dialect::PostgreSql) {
        for (int i = 0; i <= columns.size(); ++i)
            types << QString();
        return types;
    }
    const QSqlRecord record = target.database().record(table);
    for (const QString &column : QStringList { keyColumn } + columns) {
        const int index = record.indexOf(column.toLower());
        if (index < 0)
            return Error { kErrorUnknown,
                QStringLiteral("目标服务器的 %1 表没有 %2 列").arg(table, column) };
        types << postgresType(record.field(index).metaType());
    }
    return types;
}

} // namespace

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

Result<int> insertBatch(Connection &target, const QString &table, const QStringList &columns,
    const QList<QVariantList> &rows)
{
    if (rows.isEmpty())
        return 0;
    Result<Transaction> transaction = Transaction::begin(target);
    if (!transaction)
        return transaction.error();
    const int perStatement = rowsPerStatement(target.dialect(), columns.size());
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                             .arg(table, columns.join(QStringLiteral(", ")));
    const QString rowMarks = QLatin1Char('(') + marks(columns.size()) + QLatin1Char(')');
    int written = 0;
    qsizetype start = 0;
    while (start < rows.size()) {
        QStringList list;
        QVariantList binds;
        qint64 bytes = 0;
        qsizetype end = start;
        while (end < rows.size() && end - start < perStatement
            && (end == start || bytes + valueBytes(rows.at(end)) <= kStatementBytes)) {
            if (rows.at(end).size() != columns.size())
                return Error { kErrorUnknown,
                    QStringLiteral("第 %1 行的值个数与列数不符").arg(end + 1) };
            bytes += valueBytes(rows.at(end));
            list << rowMarks;
            binds << rows.at(end);
            ++end;
        }
        const Result<int> done = execute(target, head + list.join(QStringLiteral(", ")), binds);
        if (!done)
            return done.error();
        written += int(end - start);
        start = end;
    }
    if (Result<void> committed = transaction->commit(); !committed)
        return committed.error();
    return written;
}

Result<int> updateBatch(Connection &target, const QString &table, const QString &keyColumn,
    const QStringList &columns, const QList<KeyedValues> &rows)
{
    if (rows.isEmpty() || columns.isEmpty())
        return 0;
    Result<QStringList> types = columnTypes(target, table, keyColumn, columns);
    if (!types)
        return types.error();
    Result<Transaction> transaction = Transaction::begin(target);
    if (!transaction)
        return transaction.error();

    int changed = 0;
    const bool rowByRow
        = target.dialect() == Dialect::Access || target.dialect() == Dialect::Unknown;
    const int perStatement = rowByRow ? 1 : rowsPerStatement(target.dialect(), columns.size() + 1);
    const QString rowText = valuesRow(target.dialect(), *types);
    qsizetype start = 0;
    while (start < rows.size()) {
        qsizetype end = start;
        qint64 bytes = 0;
        while (end < rows.size() && end - start < perStatement
            && (end == start || bytes + valueBytes(rows.at(end).values) <= kStatementBytes)) {
            bytes += valueBytes(rows.at(end).values);
            ++end;
        }
        Result<int> done = 0;
        if (rowByRow) {
            QList<Field> fields;
            for (int i = 0; i < columns.size(); ++i)
                fields << Field { columns.at(i), rows.at(start).values.value(i) };
            done = updateRows(
                target, table, fields, keyColumn + QStringLiteral(" = ?"), { rows.at(start).key });
        } else {
            QStringList list;
            QVariantList binds;
            for (qsizetype i = start; i < end; ++i) {
                list << rowText;
                binds << rows.at(i).key << rows.at(i).values;
            }
            done = execute(target,
                updateStatement(
                    target.dialect(), table, keyColumn, columns, list.join(QStringLiteral(", "))),
                binds);
        }
        if (!done)
            return done.error();
        changed += qMax(0, done.value());
        start = end;
    }
    if (Result<void> committed = transaction->commit(); !committed)
        return committed.error();
    return changed;
}
