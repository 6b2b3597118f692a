#include "duplicates/duplicate_check.h"

#include "data/query.h"

#include <QSet>

namespace {

constexpr int kIdsPerQuery = 500;

// Which of the ids timu still holds.
Result<QSet<qint64>> existingIds(Connection &db, const QList<qint64> &ids)
{
    QSet<qint64> present;
    for (qsizetype start = 0; start < ids.size(); start += kIdsPerQuery) {
        const QList<qint64> chunk = ids.mid(start, kIdsPerQuery);
        QStringList marks;
        QVariantList binds;
        for (const qint64 id : chunk) {
            marks << QStringLiteral("?");
            binds << id;
        }
        const Result<QList<Row>> rows = selectRows(db,
            QStringLiteral("SELECT id FROM timu WHERE id IN (%1)").arg(marks.join(u',')), binds);
        if (!rows)
            return rows.error();
        for (const Row &row : *rows)
            present.insert(row.integer(QStringLiteral("id")));
    }
    return present;
}

} // namespace

Result<QList<QList<DuplicateMatch>>> findDuplicates(
    const QString &indexFile, const DuplicateSources &sources, const QList<QuestionText> &questions)
{
    Result<DuplicateIndex> index = DuplicateIndex::open(indexFile);
    if (!index)
        index = DuplicateIndex::open(QStringLiteral(":memory:"));
    if (!index)
        return index.error();
    QStringList origins;
    if (sources.local) {
        if (Result<int> read = index->refresh(*sources.local, kLocalOrigin); !read)
            return read.error();
        origins << kLocalOrigin;
    }
    if (sources.server) {
        if (Result<int> read = index->refresh(*sources.server, sources.serverAddress); !read)
            return read.error();
        origins << sources.serverAddress;
    }
    QList<QList<DuplicateMatch>> found;
    found.reserve(questions.size());
    for (const QuestionText &question : questions) {
        Result<QList<DuplicateMatch>> matches = index->lookup(question, origins);
        if (!matches)
            return matches.error();
        found << std::move(matches).value();
    }
    // Rows deleted behind the index's back (another editor, a sync, an import taken back) are
    // never read again by a refresh: the questions to be named are checked to be there still,
    // in one query per database, and the gone ones leave the index.
    for (const auto &source : { std::pair { kLocalOrigin, sources.local },
             std::pair { sources.serverAddress, sources.server } }) {
        // Named, not bound: clang 14 lambdas cannot capture structured bindings.
        const QString &origin = source.first;
        Connection *db = source.second;
        if (!db)
            continue;
        QList<qint64> named;
        for (const QList<DuplicateMatch> &matches : std::as_const(found)) {
            for (const DuplicateMatch &match : matches) {
                if (match.origin == origin && !named.contains(match.id))
                    named << match.id;
            }
        }
        const Result<QSet<qint64>> present = existingIds(*db, named);
        if (!present)
            return present.error();
        QList<qint64> gone;
        for (const qint64 id : std::as_const(named)) {
            if (!present->contains(id))
                gone << id;
        }
        if (gone.isEmpty())
            continue;
        if (Result<void> removed = index->remove(origin, gone); !removed)
            return removed.error();
        for (QList<DuplicateMatch> &matches : found)
            matches.removeIf([&](const DuplicateMatch &match) {
                return match.origin == origin && gone.contains(match.id);
            });
    }
    return found;
}
