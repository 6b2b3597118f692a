#pragma once

#include "data/database.h"
#include "data/result.h"

#include <QString>
#include <QStringList>

// The PostgreSQL types of a table's columns, in the order given, as casts of bound values name
// them ("bigint", "timestamp", "bytea", "text" …): PostgreSQL types a list of bound parameters as
// text unless told. Other engines need no casts: a list of empty texts.
Result<QStringList> columnTypes(
    Connection &target, const QString &table, const QStringList &columns);
