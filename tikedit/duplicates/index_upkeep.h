#pragma once

#include "duplicates/duplicate_index.h"

#include <QList>
#include <QString>

struct Settings;

// What the commands that write questions call with the rows they wrote, so that the index of
// the settings' local database stays current. An index that was never made is left alone (the
// first check makes it); a failure makes the origin be read again at the next check, so the
// index is never silently wrong and the command's own work is never failed by it.

// After rows were inserted or edited (local rows with origin kLocalOrigin and their twin,
// server rows with the server's address).
void indexWrittenQuestions(const Settings &settings, const QList<IndexedQuestion> &questions);

// After the texts of a row of origin were edited (its bank and number unchanged).
void indexEditedQuestion(
    const Settings &settings, const QString &origin, qint64 id, const QuestionText &text);

// After rows of origin were deleted.
void indexDeletedQuestions(
    const Settings &settings, const QString &origin, const QList<qint64> &ids);

// After the questions of a bank were deleted from origin.
void indexDeletedBank(const Settings &settings, const QString &origin, const QString &mantype);
