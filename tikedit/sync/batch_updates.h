#pragma once

#include "data/database.h"
#include "data/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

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
