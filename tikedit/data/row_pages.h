#pragma once

#include "data/database.h"

#include <QString>
#include <QVariantList>

// A statement with its bound values in order.
struct BoundStatement
{
    QString sql;
    QVariantList binds;
};

// "SELECT columns FROM fromWhere ORDER BY orderBy" cut to its first `rows` rows in the engine's
// own words (TOP on SQL Server and Jet, LIMIT elsewhere). The row count is bound where the
// engine takes it as a parameter, so its place among the binds follows the engine too.
BoundStatement firstRows(Dialect dialect, const QString &columns, const QString &fromWhere,
    const QVariantList &whereBinds, const QString &orderBy, int rows);
