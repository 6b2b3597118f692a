#pragma once

#include "data/database.h"
#include "data/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Inserts rows (values in the order of columns) with as few statements as their bytes allow.
// On PostgreSQL each statement binds one array per column ("INSERT INTO t (…) SELECT * FROM
// unnest(CAST(? AS text[]), …)"), so its size, not psqlODBC's limit of a few thousand bound
// values, decides how many rows it carries: a page of questions goes in one round trip instead
// of one per 150 rows. Other engines get insertRowBatches. More than one statement runs in a
// transaction: on failure nothing of the rows stays. Returns the number of rows written.
Result<int> insertRows(Connection &connection, const QString &table, const QStringList &columns,
    const QList<QVariantList> &rows);

// A PostgreSQL array literal of the values, each written as the text form of the array's
// element type reads it (bytes as "\x…" hex, date-times to the millisecond, NULL for a null,
// a null QString or QByteArray included, as the driver binds them).
QString postgresArray(const QVariantList &values);
