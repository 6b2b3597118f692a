#include "sync/array_insert.h"

#include "data/query.h"
#include "data/row_batches.h"
#include "sync/column_types.h"

#include <QDateTime>

#include <optional>

namespace {

// One statement's rows and bytes at most.
constexpr int kArrayRows = 5000;
constexpr qint64 kArrayBytes = 2 * 1024 * 1024;

QString quoted(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// NULL as the driver binds it: a null variant, and (Qt 6's QVariant::isNull() no longer looks
// inside) a null QString or QByteArray held in one.
bool bindsAsNull(const QVariant &value)
{
    if (value.isNull())
        return true;
    switch (value.metaType().id()) {
    case QMetaType::QByteArray:
        return value.toByteArray().isNull();
    case QMetaType::QString:
        return value.toString().isNull();
    default:
        return false;
    }
}

QString element(const QVariant &value)
{
    if (bindsAsNull(value))
        return QStringLiteral("NULL");
    switch (value.metaType().id()) {
    case QMetaType::QByteArray:
        return QLatin1String("\"\\\\x") + QString::fromLatin1(value.toByteArray().toHex())
            + QLatin1Char('"');
    case QMetaType::QDateTime:
        return quoted(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    case QMetaType::QDate:
        return quoted(value.toDate().toString(Qt::ISODate));
    case QMetaType::QTime:
        return quoted(value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("t") : QStringLiteral("f");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 17);
    default:
        return quoted(value.toString());
    }
}

} // namespace

QString postgresArray(const QVariantList &values)
{
    QStringList elements;
    elements.reserve(values.size());
    for (const QVariant &value : values)
        elements << element(value);
    return QLatin1Char('{') + elements.join(QLatin1Char(',')) + QLatin1Char('}');
}

Result<int> insertRows(Connection &connection, const QString &table, const QStringList &columns,
    const QList<QVariantList> &rows)
{
    if (connection.dialect() != Dialect::PostgreSql || rows.isEmpty())
        return insertRowBatches(connection, table, columns, rows);
    const Result<QStringList> types = columnTypes(connection, table, columns);
    if (!types)
        return types.error();
    QStringList casts;
    for (const QString &type : *types)
        casts << QStringLiteral("CAST(? AS %1[])").arg(type);
    const QString sql
        = QStringLiteral("INSERT INTO %1 (%2) SELECT * FROM unnest(%3)")
              .arg(table, columns.join(QStringLiteral(", ")), casts.join(QStringLiteral(", ")));

    QList<qint64> rowBytes;
    for (const QVariantList &row : rows)
        rowBytes << valueBytes(row);
    StatementBounds bounds = statementBounds(connection.dialect());
    bounds.rows = kArrayRows;
    bounds.parameters = kArrayRows;
    bounds.bytes = qMin(bounds.bytes, kArrayBytes);
    const QList<qsizetype> ends = statementEnds(bounds, 1, rowBytes);
    std::optional<Transaction> transaction;
    if (ends.size() > 1 && !connection.inTransaction()) {
        Result<Transaction> begun = Transaction::begin(connection);
        if (!begun)
            return begun.error();
        transaction.emplace(std::move(*begun));
    }
    qsizetype start = 0;
    for (const qsizetype end : ends) {
        QVariantList arrays;
        for (qsizetype column = 0; column < columns.size(); ++column) {
            QVariantList values;
            values.reserve(end - start);
            for (qsizetype i = start; i < end; ++i)
                values << rows.at(i).value(column);
            arrays << postgresArray(values);
        }
        if (const Result<int> done = execute(connection, sql, arrays); !done)
            return done.error();
        start = end;
    }
    if (transaction) {
        if (Result<void> committed = transaction->commit(); !committed)
            return committed.error();
    }
    return int(rows.size());
}
