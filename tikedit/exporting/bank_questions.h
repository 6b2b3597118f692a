#pragma once

#include "data/result.h"
#include "exporting/exported_question.h"

#include <QList>
#include <QString>

#include <functional>

class Connection;

// Rows an export reads per statement: pictures make a row large, so a page stays a few
// megabytes while a 20,000-question bank still takes a few dozen round trips.
inline constexpr int kExportPageRows = 250;

// Counts of one bank: its questions of the five types, and those of any other Qtype (which no
// paper section holds, so they are left out and reported).
struct BankSize
{
    int questions = 0;
    int otherTypes = 0;
};

// The bank's questions per type, one grouped statement.
Result<BankSize> bankSize(Connection &db, const QString &bank);

// Visits the bank's questions of the five types in their canonical order, each type by id, a
// page at a time (memory holds one page, never the bank); visit returns false to stop. The
// result is the number visited.
Result<int> forEachBankQuestion(Connection &db, const QString &bank,
    const std::function<bool(const ExportedQuestion &)> &visit, int pageRows = kExportPageRows);

// The questions with these ids, in the same order of types and ids.
Result<QList<ExportedQuestion>> questionsWithIds(Connection &db, const QList<qint64> &ids);
