#pragma once

#include "data/database.h"
#include "data/result.h"

#include <QString>
#include <QStringList>

// The schema text for a dialect (compiled into the library); empty for Access and Unknown.
QString schemaSql(Dialect dialect);

// Splits schema text into statements at ";" ending a line; "--" comment lines are dropped.
QStringList splitSqlStatements(const QString &sql);

// Runs the statements one by one; stops at the first failure. The shipped schemas may be
// applied again to a database that already has the tables.
Result<void> applySchema(Connection &connection, const QString &sql);

// Applies the schema of the connection's own dialect.
Result<void> applySchema(Connection &connection);
