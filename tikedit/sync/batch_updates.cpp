#include "sync/batch_updates.h"

#include "data/query.h"
#include "data/row_batches.h"
#include "sync/column_types.h"

namespace {

QString marks(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("?");
    return list.join(QStringLiteral(", "));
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
    // A text key (a user name) is compared through the operand a legacy ntext column accepts.
    const bool idKey = keyColumn.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0;
    const auto key = [&](const QString &qualifier) {
        const QString column = qualifier + QLatin1Char('.') + keyColumn;
        return idKey ? column : textOperand(dialect, column);
    };
    const QStringList names = valueNames(columns.size());
    QStringList assignments;
    for (int i = 0; i < columns.size(); ++i)
        assignments << QStringLiteral("%1 = v.%2").arg(columns.at(i), names.at(i));
    const QString set = assignments.join(QStringLiteral(", "));
    const QString alias = QStringLiteral("v(k, %1)").arg(names.join(QStringLiteral(", ")));
    switch (dialect) {
    case Dialect::PostgreSql:
        return QStringLiteral("UPDATE %1 SET %2 FROM (VALUES %3) AS %4 WHERE %5 = v.k")
            .arg(table, set, valuesList, alias, key(table));
    case Dialect::SqlServer:
        return QStringLiteral("UPDATE t SET %2 FROM %1 AS t JOIN (VALUES %3) AS %4 ON %5 = v.k")
            .arg(table, set, valuesList, alias, key(QStringLiteral("t")));
    case Dialect::Sqlite:
        return QStringLiteral("WITH %4 AS (VALUES %3) UPDATE %1 SET %2 FROM v WHERE %5 = v.k")
            .arg(table, set, valuesList, alias, key(table));
    case Dialect::Access:
    case Dialect::Unknown:
        break;
    }
    return {};
}

} // namespace

Result<int> updateBatch(Connection &target, const QString &table, const QString &keyColumn,
    const QStringList &columns, const QList<KeyedValues> &rows)
{
    if (rows.isEmpty() || columns.isEmpty())
        return 0;
    Result<QStringList> types = columnTypes(target, table, QStringList { keyColumn } + columns);
    if (!types)
        return types.error();
    Result<Transaction> transaction = Transaction::begin(target);
    if (!transaction)
        return transaction.error();

    int changed = 0;
    const bool rowByRow
        = target.dialect() == Dialect::Access || target.dialect() == Dialect::Unknown;
    StatementBounds bounds = statementBounds(target.dialect());
    if (rowByRow)
        bounds.rows = 1;
    QList<qint64> rowBytes;
    for (const KeyedValues &row : rows)
        rowBytes << valueBytes(row.values);
    const QString rowText = valuesRow(target.dialect(), *types);
    qsizetype start = 0;
    for (const qsizetype end : statementEnds(bounds, columns.size() + 1, rowBytes)) {
        const auto update = [&]() -> Result<int> {
            if (rowByRow) {
                QList<Field> fields;
                for (int i = 0; i < columns.size(); ++i)
                    fields << Field { columns.at(i), rows.at(start).values.value(i) };
                return updateRows(target, table, fields, keyColumn + QStringLiteral(" = ?"),
                    { rows.at(start).key });
            }
            QStringList list;
            QVariantList binds;
            for (qsizetype i = start; i < end; ++i) {
                list << rowText;
                binds << rows.at(i).key << rows.at(i).values;
            }
            return execute(target,
                updateStatement(
                    target.dialect(), table, keyColumn, columns, list.join(QStringLiteral(", "))),
                binds);
        };
        const Result<int> done = update();
        if (!done)
            return done.error();
        changed += qMax(0, done.value());
        start = end;
    }
    if (Result<void> committed = transaction->commit(); !committed)
        return committed.error();
    return changed;
}
