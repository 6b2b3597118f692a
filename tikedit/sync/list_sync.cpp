#include "sync/list_sync.h"

#include "data/query.h"
#include "data/row_batches.h"
#include "sync/array_insert.h"
#include "sync/match_key.h"
#include "sync/split_writes.h"

#include <QSet>

namespace {

QString rowKey(const Row &row, const QStringList &columns, Dialect dialect)
{
    QStringList parts;
    for (const QString &column : columns)
        parts << matchKey(row.value(column), dialect);
    return joinKey(parts);
}

} // namespace

ListPass bankListPass(bool toRight)
{
    return { toRight ? QStringLiteral("向右同步题库列表") : QStringLiteral("向左同步题库列表"),
        QStringLiteral("alltype"), { QStringLiteral("mantype") },
        { QStringLiteral("username"), QStringLiteral("mantype"), QStringLiteral("stime"),
            QStringLiteral("buypass"), QStringLiteral("download"), QStringLiteral("openok"),
            QStringLiteral("buyp"), QStringLiteral("candownload") },
        toRight ? QStringLiteral(")正在向右同步题库名称列表alltype..")
                : QStringLiteral(")正在向左同步题库名称列表alltype.."),
        toRight ? QStringLiteral("向右同步成功，共创建新题库:%1(题目记得同步)")
                : QStringLiteral("向左同步成功，共创建新题库:%1(题目记得同步)"),
        toRight };
}

ListPass purchaseListPass(bool toRight)
{
    return { toRight ? QStringLiteral("向右同步购买题库列表")
                     : QStringLiteral("向左同步购买题库列表"),
        QStringLiteral("buylist"), { QStringLiteral("mantype"), QStringLiteral("username") },
        { QStringLiteral("username"), QStringLiteral("mantype"), QStringLiteral("stime"),
            QStringLiteral("buynum"), QStringLiteral("puypass"), QStringLiteral("admin") },
        toRight ? QStringLiteral(")正在向右同步购买题库列表[buylist]..")
                : QStringLiteral(")正在向左同步购买题库列表[buylist].."),
        toRight ? QStringLiteral("向右同步成功，共创建新购买题库记录:%1")
                : QStringLiteral("向左同步成功，共创建新购买题库记录:%1"),
        false };
}

PassOutcome syncList(
    Connection &source, Connection &target, const ListPass &pass, const SyncControl &control)
{
    qint64 created = 0;
    qint64 processed = 0;
    qint64 total = 0;
    PassState state;
    const auto progressCaption = [&] {
        return QString::number(created) + QLatin1Char('/') + QString::number(processed)
            + pass.progressText;
    };

    // The target's keys and the source's count first, each read to its end.
    QSet<QString> present;
    const QString keyList = pass.keyColumns.join(QStringLiteral(", "));
    Result<void> read = forEachRow(target,
        QStringLiteral("SELECT %1 FROM %2").arg(keyList, pass.table), {}, [&](const Row &row) {
            present.insert(rowKey(row, pass.keyColumns, target.dialect()));
            return true;
        });
    if (read) {
        const Result<QVariant> count
            = selectValue(source, QStringLiteral("SELECT COUNT(*) FROM %1").arg(pass.table));
        if (count)
            total = count->toLongLong();
        else
            read = count.error();
    }

    QList<QVariantList> batch;
    QList<QStringList> batchKeys;
    const auto flush = [&] {
        if (control.dryRun) {
            created += batch.size();
        } else if (!batch.isEmpty()) {
            reportWaiting(control, progressCaption());
            const SplitWrite written = writeSplitting(
                batch.size(), kRefusedRowsPerPass - state.refusals.size(),
                [&](qsizetype start, qsizetype end) {
                    return insertRows(
                        target, pass.table, pass.columns, batch.mid(start, end - start));
                },
                [&](qsizetype at) { return shownKey(batchKeys.at(at)); });
            created += written.written;
            state.refusals << written.refusals;
            if (written.failure) {
                state.failure = written.failure;
                return false;
            }
        }
        batch.clear();
        batchKeys.clear();
        reportProgress(control, progressCaption(), processed, qMax(total, processed));
        state.cancelled = cancelRequested(control);
        return !state.cancelled;
    };
    if (read) {
        bool going = true;
        // The source is read while its batches go to the other connection, never the same one.
        read = forEachRow(
            source, QStringLiteral("SELECT * FROM %1").arg(pass.table), {}, [&](const Row &row) {
                ++processed;
                const QString key = rowKey(row, pass.keyColumns, target.dialect());
                if (!present.contains(key)) {
                    present.insert(key);
                    QVariantList values;
                    for (const QString &column : pass.columns)
                        values << row.value(column);
                    batch << values;
                    QStringList keyValues;
                    for (const QString &column : pass.keyColumns)
                        keyValues << row.text(column);
                    batchKeys << keyValues;
                }
                if (batch.size() >= kBatchRows)
                    going = flush();
                return going;
            });
        if (going && read)
            flush();
    }
    if (!read && !state.failure)
        state.failure = read.error();

    PassTexts texts;
    texts.what = pass.name;
    texts.reached = QStringLiteral("已比对 %1 行，创建 %2 行").arg(processed).arg(created);
    texts.progress = progressCaption();
    if (control.dryRun) {
        const QString detail = QStringLiteral("%1，比对 %2 行，将创建 %3 行")
                                   .arg(pass.name)
                                   .arg(processed)
                                   .arg(created);
        texts.done = previewCaption(detail);
        texts.report = previewReport(detail);
    } else {
        texts.done = pass.finalText.arg(created);
        if (pass.finalMessage)
            texts.doneMessage = texts.done;
    }
    return passOutcome(state, texts);
}
