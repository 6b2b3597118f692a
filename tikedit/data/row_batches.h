#pragma once

#include "data/database.h"
#include "data/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// How much one multi-row statement may carry on an engine: rows in its VALUES list, bound
// parameters, and bytes of bound values (pictures make rows large, and a statement of hundreds
// of megabytes would be held whole by the driver on both ends).
struct StatementBounds
{
    int rows = 1;
    int parameters = 1;
    qint64 bytes = 0;
};

StatementBounds statementBounds(Dialect dialect);

// The bytes a row's values take on the wire, roughly (texts as UTF-16, binaries as they are).
qint64 valueBytes(const QVariantList &values);

// Where each statement ends when rows of parametersPerRow parameters and the given bytes are
// sent in order: every statement stays within the bounds, and holds at least one row.
QList<qsizetype> statementEnds(
    const StatementBounds &bounds, qsizetype parametersPerRow, const QList<qint64> &rowBytes);

// Inserts rows (values in the order of columns) with multi-row VALUES statements within the
// engine's bounds, one row a statement on Jet. More than one statement runs in a transaction
// (the caller's, when one is open on the connection): on failure nothing of the rows stays.
// Returns the number of rows written.
Result<int> insertRowBatches(Connection &connection, const QString &table,
    const QStringList &columns, const QList<QVariantList> &rows);

// The same, and returns each row's new id in the order of rows. keyColumns name columns whose
// values tell the rows apart (no two rows share them): the database hands back the ids with
// those values (RETURNING / OUTPUT INSERTED), which pair every id with its row whatever order
// the database returns them in. PostgreSQL, SQL Server and SQLite 3.35 and later.
Result<QList<qint64>> insertRowBatchesReturningIds(Connection &connection, const QString &table,
    const QStringList &columns, const QList<QVariantList> &rows, const QStringList &keyColumns);
