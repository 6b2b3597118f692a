#pragma once

#include "data/result.h"
#include "duplicates/duplicate_index.h"

#include <QList>
#include <QString>

class Connection;

// The databases a check brings up to date before it looks questions up.
struct DuplicateSources
{
    Connection *local = nullptr; // the local database, its new rows read; nullptr: not checked
    Connection *server = nullptr; // a server, its new rows read (one query); nullptr: none
    QString serverAddress; // the server's "host,port", the origin of its rows
};

// The matches of each question, in order: the index in indexFile (an index in memory when the
// file cannot be made, for example beside a read-only database) refreshed from the sources,
// then one lookup per question among the origins of the sources. The questions found are
// checked to be in their database still (one query per database for all of them): one deleted
// by anybody is not named, and leaves the index.
Result<QList<QList<DuplicateMatch>>> findDuplicates(const QString &indexFile,
    const DuplicateSources &sources, const QList<QuestionText> &questions);
