#pragma once

#include "data/result.h"
#include "query_values.h"

#include <QDateTime>
#include <QList>
#include <QString>

// One request the site took note of: a bank notice or a statistics upload.
struct Record
{
    QDateTime time;
    QString kind; // "addmantype" or "save2alltypeq12345"
    QueryValues values; // decoded, in the order sent; password digests are not kept
    QString check; // verdictName of the account and keyid check, empty when none is made
};

// Appends the record as one JSON line (the file is created when missing).
Result<void> appendRecord(const QString &path, const Record &record);

// Every record of the file, oldest first; a missing file holds none. Lines that do not parse
// are skipped.
Result<QList<Record>> readRecords(const QString &path);

// One line for the list command: time, kind, key=value pairs and the check, TAB-separated.
QString formatRecord(const Record &record);
