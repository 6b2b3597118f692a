#include "duplicates/index_upkeep.h"

#include "duplicates/index_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <functional>

namespace {

void keepCurrent(const Settings &settings, const QSet<QString> &origins,
    const std::function<Result<void>(DuplicateIndex &)> &change)
{
    const QString file = duplicateIndexFile(settings);
    if (!QFileInfo::exists(file))
        return;
    bool broken = false;
    {
        Result<DuplicateIndex> index = DuplicateIndex::open(file);
        if (!index) {
            broken = true;
        } else if (!change(*index)) {
            for (const QString &origin : origins)
                broken = broken || !index->forget(origin);
        }
    }
    // Once the connection is closed: an index that cannot even forget is made anew.
    if (broken)
        QFile::remove(file);
}

} // namespace

void indexWrittenQuestions(const Settings &settings, const QList<IndexedQuestion> &questions)
{
    QSet<QString> origins;
    for (const IndexedQuestion &question : questions)
        origins << question.origin;
    keepCurrent(settings, origins, [&](DuplicateIndex &index) { return index.add(questions); });
}

void indexEditedQuestion(
    const Settings &settings, const QString &origin, qint64 id, const QuestionText &text)
{
    keepCurrent(
        settings, { origin }, [&](DuplicateIndex &index) { return index.edit(origin, id, text); });
}

void indexDeletedQuestions(
    const Settings &settings, const QString &origin, const QList<qint64> &ids)
{
    keepCurrent(
        settings, { origin }, [&](DuplicateIndex &index) { return index.remove(origin, ids); });
}

void indexDeletedBank(const Settings &settings, const QString &origin, const QString &mantype)
{
    keepCurrent(settings, { origin },
        [&](DuplicateIndex &index) { return index.removeBank(origin, mantype); });
}
