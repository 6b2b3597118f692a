#include "duplicates/duplicate_check.h"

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
    return found;
}
