#pragma once

#include "data/database.h"
#include "data/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Largest statement a batch sends, in bytes of bound values: pictures make rows large, and one
// statement of hundreds of megabytes would be held whole by the driver on both ends.
inline constexpr qint64 kStatementBytes = 8 * 1024 * 1024;

// The bytes a row's values take on the wire, roughly (texts as UTF-16, binaries as they are).
qint64 valueBytes(const QVariantList &values);

// Inserts rows (values in the order of columns) in one transaction, with multi-row statements
// bounded by rows, parameters and kStatementBytes. On failure nothing of the batch stays.
Result<int> insertBatch(Connection &target, const QString &table, const QStringList &columns,
    const QList<QVariantList> &rows);

// One row to change: the key value that finds it and the new values of the columns.
struct KeyedValues
{
    QVariant key;
    QVariantList values;
};

// Sets columns of the rows whose keyColumn equals each key (keys must be distinct), in one
// transaction with one multi-row statement per chunk where the engine has UPDATE … FROM;
// row by row on Jet. On failure nothing of the batch stays.
Result<int> updateBatch(Connection &target, const QString &table, const QString &keyColumn,
    const QStringList &columns, const QList<KeyedValues> &rows);
