#pragma once

#include "data/database.h"
#include "data/result.h"
#include "duplicates/question_text.h"
#include "duplicates/similarity.h"

#include <QList>
#include <QString>
#include <QStringList>

// The origin of the local database's questions; a server's questions carry its address.
inline const QString kLocalOrigin = QString();

// One question of a database as the index holds it.
struct IndexedQuestion
{
    QString origin; // kLocalOrigin, or the server's "host,port"
    qint64 id = 0; // timu.id in that database
    qint64 twin = 0; // local rows: the server twin's id (sid); 0 when none
    QString mantype;
    int id2 = 0;
    QuestionText text;
};

// A question found for another one.
struct DuplicateMatch
{
    QString origin;
    qint64 id = 0;
    QString mantype;
    int id2 = 0;
    QString question; // the text as stored, for naming it
    QString answer; // the answer as stored
    MatchKind kind = MatchKind::Similar;
    double score = 0;
};

// At most this many matches per question, best first.
inline constexpr int kMaxMatches = 5;

// The near-duplicate index: every question of the local database, and a cache of the texts of
// each server's questions (id, bank, type, number, text, options, answer; no pictures), in a
// SQLite file of its own beside the local database. It is derived data: a file that cannot be
// read is made again, and each origin can be filled again from its database.
//
// Lookups never read the databases themselves. refresh() brings an origin up to date by
// reading only the rows whose id is above the highest one seen (one query when few are new, a
// page of kRefreshPage rows at a time when many are), and the commands that write questions
// call add() and remove() with the rows they wrote, so edits and deletions show at once.
class DuplicateIndex
{
public:
    // The index file beside a local SQLite database file ("anguidb.sqlite" →
    // "anguidb.duplicates.sqlite").
    static QString fileBeside(const QString &localDatabaseFile);
    // Opens the index file, creating it (and its tables) when missing; a file that is no index
    // is replaced. ":memory:" gives an index that lives as long as the object.
    static Result<DuplicateIndex> open(const QString &file);

    // Puts the questions in; a question already held (same origin and id) is replaced.
    Result<void> add(const QList<IndexedQuestion> &questions);
    // Gives a held question new texts; its bank, number and twin stay. Nothing when not held.
    Result<void> edit(const QString &origin, qint64 id, const QuestionText &text);
    // Takes the questions of that origin out.
    Result<void> remove(const QString &origin, const QList<qint64> &ids);
    // Takes out every question of the bank (matched as the local database matches a bank
    // name: exactly, ASCII letters in any case).
    Result<void> removeBank(const QString &origin, const QString &mantype);
    // Forgets an origin entirely; its next refresh reads it again from the start.
    Result<void> forget(const QString &origin);

    // Adds the rows of source's timu whose id is above the highest seen for origin, and
    // remembers the new highest id. The local origin is also checked by a count (one query on
    // the local database): when rows went missing behind the index's back it is read again
    // from the start. Returns the number of rows read.
    Result<int> refresh(Connection &source, const QString &origin);

    // The questions of the given origins that are duplicates of, in answer conflict with, or
    // similar to the question: at most limit, duplicates and conflicts first, then by score.
    // A local row whose server twin is found too is left out, so one question is named once.
    Result<QList<DuplicateMatch>> lookup(
        const QuestionText &question, const QStringList &origins, int limit = kMaxMatches);

    // Number of questions held for origin.
    Result<qint64> count(const QString &origin);

private:
    explicit DuplicateIndex(Connection db)
        : m_db(std::move(db))
    { }
    Result<void> removeRefs(const QString &origin, const QList<qint64> &ids);
    // add() within the caller's transaction; mayBeHeld false skips looking for rows to replace.
    Result<void> addRows(const QList<IndexedQuestion> &questions, bool mayBeHeld);
    // The rows above the highest id seen, page by page, in one transaction.
    Result<int> readNewRows(Connection &source, const QString &origin);

    Connection m_db;
};

// Rows read from a server per refresh query.
inline constexpr int kRefreshPage = 5000;
