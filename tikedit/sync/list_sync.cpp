#include "sync/list_sync.h"

#include "data/query.h"
#include "data/row_batches.h"
#include "sync/match_key.h"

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
    Error failure;
    bool cancelled = false;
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
    const auto flush = [&] {
        if (!control.dryRun) {
            if (Result<int> written = insertRowBatches(target, pass.table, pass.columns, batch);
                !written) {
                failure = written.error();
                return false;
            }
        }
        batch.clear();
        reportProgress(control, progressCaption(), processed, qMax(total, processed));
        cancelled = cancelRequested(control);
        return !cancelled;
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
                    ++created;
                    QVariantList values;
                    for (const QString &column : pass.columns)
                        values << row.value(column);
                    batch << values;
                }
                if (batch.size() >= kBatchRows)
                    going = flush();
                return going;
            });
        if (going && read)
            flush();
    }
    if (!read && failure.number == 0)
        failure = read.error();

    PassOutcome outcome;
    if (failure.number != 0) {
        outcome.end = PassEnd::Failed;
        outcome.caption = progressCaption() + QStringLiteral(" - 出错，已停止");
        outcome.message = QStringLiteral("%1时出错：%2\r\n到此为止已比对 %3 行，创建 %4 行。")
                              .arg(pass.name, failure.message)
                              .arg(processed)
                              .arg(created)
            + rerunAdvice();
    } else if (cancelled) {
        outcome.end = PassEnd::Cancelled;
        outcome.caption = progressCaption() + QStringLiteral(" - 已取消");
        outcome.message = QStringLiteral("已取消%1：到此为止已比对 %2 行，创建 %3 行。")
                              .arg(pass.name)
                              .arg(processed)
                              .arg(created)
            + rerunAdvice();
    } else if (control.dryRun) {
        setPreview(outcome,
            QStringLiteral("%1，比对 %2 行，将创建 %3 行")
                .arg(pass.name)
                .arg(processed)
                .arg(created));
    } else {
        outcome.caption = pass.finalText.arg(created);
        if (pass.finalMessage)
            outcome.message = outcome.caption;
    }
    return outcome;
}
