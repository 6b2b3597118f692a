#include "sync/column_types.h"

#include <QSqlField>
#include <QSqlRecord>

namespace {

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

} // namespace

Result<QStringList> columnTypes(
    Connection &target, const QString &table, const QStringList &columns)
{
    if (target.dialect() != Dialect::PostgreSql)
        return QStringList(columns.size(), QString());
    const QSqlRecord record = target.database().record(table);
    QStringList types;
    for (const QString &column : columns) {
        const int index = record.indexOf(column.toLower());
        if (index < 0)
            return Error { kErrorUnknown,
                QStringLiteral("目标服务器的 %1 表没有 %2 列").arg(table, column) };
        types << postgresType(record.field(index).metaType());
    }
    return types;
}
