#include "importing/returning_insert.h"

#include "data/database.h"

#include <QHash>

namespace {

QString keyOf(const QVariantList &values)
{
    QStringList parts;
    for (const QVariant &value : values)
        parts << value.toString();
    return parts.join(QChar(0x1F));
}

} // namespace

Result<QList<qint64>> insertRowsReturningIds(Connection &db, const QString &table,
    const QStringList &columns, const QList<QVariantList> &rows, const QStringList &keyColumns)
{
    if (rows.isEmpty())
        return QList<qint64>();
    QList<int> keyIndices;
    for (const QString &key : keyColumns)
        keyIndices << int(columns.indexOf(key));
    QHash<QString, int> rowOfKey;
    QStringList marks;
    QVariantList binds;
    const QString rowMarks = QLatin1Char('(')
        + QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))
        + QLatin1Char(')');
    for (int i = 0; i < rows.size(); ++i) {
        QVariantList key;
        for (const int index : std::as_const(keyIndices))
            key << rows[i].value(index);
        rowOfKey.insert(keyOf(key), i);
        marks << rowMarks;
        binds << rows[i];
    }
    if (rowOfKey.size() != rows.size())
        return Error { kErrorUnknown,
            QStringLiteral("要写入的几行的 %1 相同，分不清各行的编号")
                .arg(keyColumns.join(QStringLiteral("、"))) };

    const QString names = columns.join(QStringLiteral(", "));
    const QString values = QStringLiteral(" VALUES ") + marks.join(QStringLiteral(", "));
    QString sql;
    switch (db.dialect()) {
    case Dialect::PostgreSql:
    case Dialect::Sqlite:
        sql = QStringLiteral("INSERT INTO %1 (%2)%3 RETURNING id, %4")
                  .arg(table, names, values, keyColumns.join(QStringLiteral(", ")));
        break;
    case Dialect::SqlServer: {
        QStringList inserted { QStringLiteral("INSERTED.id") };
        for (const QString &key : keyColumns)
            inserted << QStringLiteral("INSERTED.") + key;
        sql = QStringLiteral("INSERT INTO %1 (%2) OUTPUT %3%4")
                  .arg(table, names, inserted.join(QStringLiteral(", ")), values);
        break;
    }
    case Dialect::Access:
    case Dialect::Unknown:
        return Error { kErrorUnknown,
            QStringLiteral("这种数据库不能一次写入多行并读回编号，批量导入需要 PostgreSQL、SQL "
                           "Server 或 SQLite") };
    }

    const Result<QList<Row>> returned = selectRows(db, sql, binds);
    if (!returned)
        return returned.error();
    QList<qint64> ids(rows.size(), -1);
    for (const Row &row : *returned) {
        QVariantList key;
        for (const QString &column : keyColumns)
            key << row.value(column);
        const auto found = rowOfKey.constFind(keyOf(key));
        if (found != rowOfKey.constEnd())
            ids[*found] = row.integer(QStringLiteral("id"), -1);
    }
    if (returned->size() != rows.size() || ids.contains(-1))
        return Error { kErrorUnknown,
            QStringLiteral("数据库返回的新行编号与写入的行数对不上（写入 %1 行，返回 %2 个）")
                .arg(rows.size())
                .arg(returned->size()) };
    return ids;
}
