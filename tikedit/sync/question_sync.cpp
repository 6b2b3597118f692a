#include "sync/question_sync.h"

#include "data/query.h"
#include "data/row_batches.h"
#include "sync/batch_updates.h"
#include "sync/match_key.h"
#include "sync/question_pages.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

QString questionKey(const Row &row, Dialect dialect)
{
    return joinKey({ matchKey(row.value(QStringLiteral("mantype")), dialect),
        matchKey(row.value(QStringLiteral("QUESTION")), dialect),
        matchKey(row.value(QStringLiteral("Qtype")), dialect) });
}

QVariantList questionTexts(const QList<Row> &page)
{
    QVariantList texts;
    for (const Row &row : page)
        texts << row.value(QStringLiteral("QUESTION"));
    return texts;
}

// What a stopped or broken question pass tells the user besides its caption.
void endWithProblem(PassOutcome &outcome, const QString &what, const Error &failure, bool cancelled,
    const QString &reached, const QString &progress)
{
    if (failure.number != 0) {
        outcome.end = PassEnd::Failed;
        outcome.caption = progress + QStringLiteral(" - 出错，已停止");
        outcome.message
            = QStringLiteral("%1时出错：%2\r\n到此为止%3。").arg(what, failure.message, reached)
            + rerunAdvice();
    } else if (cancelled) {
        outcome.end = PassEnd::Cancelled;
        outcome.caption = progress + QStringLiteral(" - 已取消");
        outcome.message
            = QStringLiteral("已取消%1，到此为止%2。").arg(what, reached) + rerunAdvice();
    }
}

} // namespace

std::optional<qint64> duplicateLimit(const QString &text)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]{1,18}$"));
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed.toLongLong();
}

QString duplicateLimitMessage(const QString &text)
{
    return QStringLiteral(
        "连续相同题目的上限【%1】不是整数：请在上限框里填一个整数（例如 100）再同步。")
        .arg(text);
}

PassOutcome syncQuestions(
    Connection &source, Connection &target, bool toRight, qint64 limit, const SyncControl &control)
{
    const QString progressText = toRight ? QStringLiteral(")正在向右同步题目[timu]..")
                                         : QStringLiteral(")正在向左同步题目[timu]..");
    qint64 created = 0;
    qint64 processed = 0;
    qint64 sametimu = 0;
    const auto progressCaption = [&] {
        return QString::number(created) + QLatin1Char('/') + QString::number(processed)
            + QStringLiteral("/连续相同") + QString::number(sametimu) + progressText;
    };

    Error failure;
    bool cancelled = false;
    bool stopped = false;
    QString stopCaption;
    qint64 total = 0;
    if (Result<QVariant> count = selectValue(source, QStringLiteral("SELECT COUNT(*) FROM timu")))
        total = count->toLongLong();
    else
        failure = count.error();

    // Keys copied by this pass: on a dry run they are not on the target, yet count as there.
    QSet<QString> copied;
    QuestionPages pages(source, QStringLiteral("*"));
    while (failure.number == 0 && !stopped && !cancelled) {
        Result<QList<Row>> page = pages.next();
        if (!page) {
            failure = page.error();
            break;
        }
        if (page->isEmpty())
            break;
        Result<QList<Row>> found = questionsWithTexts(
            target, QStringLiteral("id, mantype, QUESTION, Qtype"), questionTexts(*page));
        if (!found) {
            failure = found.error();
            break;
        }
        QSet<QString> present;
        for (const Row &row : *found)
            present.insert(questionKey(row, target.dialect()));

        QList<QVariantList> batch;
        for (const Row &row : *page) {
            ++processed;
            // The caption a row starts with is the one a stop extends.
            stopCaption = progressCaption();
            const QString key = questionKey(row, target.dialect());
            if (!present.contains(key) && !copied.contains(key)) {
                ++created;
                copied.insert(key);
                QVariantList values;
                values.reserve(kQuestionColumns.size());
                for (const QString &column : kQuestionColumns)
                    values << row.value(column);
                batch << values;
                sametimu = 0;
            } else {
                ++sametimu;
            }
            if (sametimu > limit) {
                stopped = true;
                break;
            }
        }
        if (!control.dryRun) {
            if (Result<int> written
                = insertRowBatches(target, QStringLiteral("timu"), kQuestionColumns, batch);
                !written) {
                failure = written.error();
                created -= batch.size(); // the batch was rolled back whole
                break;
            }
        }
        reportProgress(control, progressCaption(), processed, qMax(total, processed));
        if (!stopped)
            cancelled = cancelRequested(control);
    }

    PassOutcome outcome;
    const QString what = toRight ? QStringLiteral("向右同步题目") : QStringLiteral("向左同步题目");
    const QString reached
        = QStringLiteral("已比对 %1 道题，创建新题目 %2 道").arg(processed).arg(created);
    if (failure.number != 0 || cancelled) {
        endWithProblem(outcome, what, failure, cancelled, reached, progressCaption());
    } else if (stopped) {
        outcome.end = PassEnd::Stopped;
        outcome.caption = stopCaption + QStringLiteral(" - 连续相同") + QString::number(sametimu)
            + QStringLiteral("，程序已自动中止...");
    } else {
        outcome.caption = (toRight ? QStringLiteral("向右同步成功，共创建新题目:")
                                   : QStringLiteral("向左同步成功，共创建新题目:"))
            + QString::number(created) + QStringLiteral("(全部题库)");
    }
    if (control.dryRun && outcome.end != PassEnd::Failed) {
        const QString preview
            = QStringLiteral("%1，比对 %2 道题，将创建新题目 %3 道%4")
                  .arg(what)
                  .arg(processed)
                  .arg(created)
                  .arg(stopped ? QStringLiteral("（连续相同%1道后自动中止）").arg(sametimu)
                               : QString());
        setPreview(outcome, preview);
    }
    return outcome;
}

PassOutcome syncQuestionBanks(
    Connection &left, Connection &right, qint64 limit, const SyncControl &control)
{
    qint64 changed = 0;
    qint64 processed = 0;
    qint64 sametimu = 0;
    const auto progressCaption = [&] {
        return QString::number(changed) + QLatin1Char('/') + QString::number(processed)
            + QStringLiteral("/连续相同") + QString::number(sametimu)
            + QStringLiteral(")正在向右同步题目题库名称[timu]..");
    };

    Error failure;
    bool cancelled = false;
    bool stopped = false;
    QString stopCaption;
    qint64 total = 0;
    if (Result<QVariant> count = selectValue(left, QStringLiteral("SELECT COUNT(*) FROM timu")))
        total = count->toLongLong();
    else
        failure = count.error();

    // Bank names this pass gave right rows (by id): on a dry run the server still has the old.
    QHash<qint64, QVariant> renamed;
    QuestionPages pages(left, QStringLiteral("id, mantype, QUESTION"));
    while (failure.number == 0 && !stopped && !cancelled) {
        Result<QList<Row>> page = pages.next();
        if (!page) {
            failure = page.error();
            break;
        }
        if (page->isEmpty())
            break;
        Result<QList<Row>> found = questionsWithTexts(
            right, QStringLiteral("id, mantype, QUESTION"), questionTexts(*page));
        if (!found) {
            failure = found.error();
            break;
        }
        // The first right row of each text, in id order.
        QHash<QString, Row> first;
        for (const Row &row : *found) {
            const QString key = matchKey(row.value(QStringLiteral("QUESTION")), right.dialect());
            if (!first.contains(key))
                first.insert(key, row);
        }

        QList<KeyedValues> batch;
        QHash<qint64, int> inBatch;
        for (const Row &row : *page) {
            ++processed;
            // The caption a row starts with is the one a stop extends.
            stopCaption = progressCaption();
            const auto match
                = first.constFind(matchKey(row.value(QStringLiteral("QUESTION")), right.dialect()));
            if (match != first.constEnd()) {
                const qint64 id = match->integer(QStringLiteral("id"));
                const QVariant rightBank = renamed.contains(id)
                    ? renamed.value(id)
                    : match->value(QStringLiteral("mantype"));
                const QVariant leftBank = row.value(QStringLiteral("mantype"));
                if (!leftBank.isNull() && !rightBank.isNull()
                    && leftBank.toString() != rightBank.toString()) {
                    ++changed;
                    renamed.insert(id, leftBank);
                    if (const auto at = inBatch.constFind(id); at != inBatch.constEnd()) {
                        batch[*at].values = { leftBank };
                    } else {
                        inBatch.insert(id, int(batch.size()));
                        batch << KeyedValues { id, { leftBank } };
                    }
                    sametimu = 0;
                } else {
                    ++sametimu;
                }
            }
            if (sametimu > limit) {
                stopped = true;
                break;
            }
        }
        if (!control.dryRun) {
            if (Result<int> written = updateBatch(right, QStringLiteral("timu"),
                    QStringLiteral("id"), { QStringLiteral("mantype") }, batch);
                !written) {
                failure = written.error();
                break;
            }
        }
        reportProgress(control, progressCaption(), processed, qMax(total, processed));
        if (!stopped)
            cancelled = cancelRequested(control);
    }

    PassOutcome outcome;
    const QString what = QStringLiteral("向右同步题目题库名称");
    const QString reached = QStringLiteral("已搜索 %1 道题").arg(processed);
    if (failure.number != 0 || cancelled) {
        endWithProblem(outcome, what, failure, cancelled, reached, progressCaption());
    } else if (stopped) {
        outcome.end = PassEnd::Stopped;
        outcome.caption = stopCaption + QStringLiteral(" - 连续相同") + QString::number(sametimu)
            + QStringLiteral("，共搜索:") + QString::number(processed)
            + QStringLiteral("，程序已自动中止...");
    } else {
        outcome.caption = QStringLiteral("向右同步题目题库名称成功，共搜索:")
            + QString::number(processed) + QStringLiteral("(全部题库)");
    }
    if (control.dryRun && outcome.end != PassEnd::Failed) {
        const QString preview
            = QStringLiteral("%1，搜索 %2 道题，将改正题库名称 %3 道%4")
                  .arg(what)
                  .arg(processed)
                  .arg(changed)
                  .arg(stopped ? QStringLiteral("（连续相同%1道后自动中止）").arg(sametimu)
                               : QString());
        setPreview(outcome, preview);
    }
    return outcome;
}
