#pragma once

#include "data/query.h"
#include "data/result.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

class Connection;

// Inserts rows in one multi-row VALUES statement and returns each row's new id, in the order
// of rows. keyColumns name columns whose values tell the rows apart (no two rows share them):
// the database hands back the ids with those values (RETURNING / OUTPUT INSERTED), which pair
// every id with its row whatever order the database returns them in. The caller keeps the
// statement within the engine's limits (SQL Server: 1,000 rows, 2,100 parameters). PostgreSQL,
// SQL Server and SQLite 3.35 and later.
Result<QList<qint64>> insertRowsReturningIds(Connection &db, const QString &table,
    const QStringList &columns, const QList<QVariantList> &rows, const QStringList &keyColumns);
