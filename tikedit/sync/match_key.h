#pragma once

#include "data/database.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// Which comparison of the database a key match stands for.
enum class KeyCompare {
    Like, // "column LIKE value" without wildcards: the row lookups of the passes
    Equals, // "column = value": the counts of the statistics upload
};

// The form of a key value under which two values are equal exactly when the target database
// would match them: NULL is the empty text (so a row with a NULL key is found again on the next
// run instead of being copied once more), SQLite's LIKE ignores ASCII letter case, SQL Server's
// usual collations and Jet ignore case for both comparisons, PostgreSQL compares exactly.
QString matchKey(const QVariant &value, Dialect dialect, KeyCompare compare = KeyCompare::Like);

// One text for a key of several columns, unambiguous whatever the parts hold.
QString joinKey(const QStringList &parts);
