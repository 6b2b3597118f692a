#include "sync/question_sync.h"

#include "data/query.h"
#include "data/row_batches.h"
#include "sync/batch_updates.h"
#include "sync/match_key.h"
#include "sync/question_pages.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <functional>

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

// How a page row compares with the target: one the pass changes (or copies), one already
// the same there, or one with no counterpart to look at.
enum class RowMatch { Changed, Same, Unmatched };

// Where a question pass got to.
struct QuestionPass
{
    qint64 changed = 0;
    qint64 processed = 0;
    qint64 sametimu = 0; // unchanged rows since the last change
    Error failure;
    bool cancelled = false;
    bool stopped = false;
    QString stopCaption; // the caption the stopping row started with
};

// What a pass does with each page of the source's questions.
struct PageSteps
{
    QString pageColumns;
    QString foundColumns;
    // Sees the target's rows with the page's question texts before the page's rows.
    std::function<void(const QList<Row> &found)> startPage;
    std::function<RowMatch(const Row &row)> matchRow;
    // Writes what the page changed (not on a dry run).
    std::function<Result<void>()> writePage;
};

// Runs a pass page by page over the source's questions until they end, a statement fails,
// more than limit rows in a row are the same, or the user cancels.
void runQuestionPages(QuestionPass &pass, Connection &source, Connection &target, qint64 limit,
    const SyncControl &control, const std::function<QString()> &progressCaption,
    const PageSteps &steps)
{
    qint64 total = 0;
    if (Result<QVariant> count = selectValue(source, QStringLiteral("SELECT COUNT(*) FROM timu")))
        total = count->toLongLong();
    else
        pass.failure = count.error();

    QuestionPages pages(source, steps.pageColumns);
    while (pass.failure.number == 0 && !pass.stopped && !pass.cancelled) {
        Result<QList<Row>> page = pages.next();
        if (!page) {
            pass.failure = page.error();
            break;
        }
        if (page->isEmpty())
            break;
        Result<QList<Row>> found
            = questionsWithTexts(target, steps.foundColumns, questionTexts(*page));
        if (!found) {
            pass.failure = found.error();
            break;
        }
        steps.startPage(*found);
        for (const Row &row : *page) {
            ++pass.processed;
            pass.stopCaption = progressCaption();
            switch (steps.matchRow(row)) {
            case RowMatch::Changed:
                ++pass.changed;
                pass.sametimu = 0;
                break;
            case RowMatch::Same:
                ++pass.sametimu;
                break;
            case RowMatch::Unmatched:
                break;
            }
            if (pass.sametimu > limit) {
                pass.stopped = true;
                break;
            }
        }
        if (!control.dryRun) {
            if (Result<void> written = steps.writePage(); !written) {
                pass.failure = written.error();
                break;
            }
        }
        reportProgress(control, progressCaption(), pass.processed, qMax(total, pass.processed));
        if (!pass.stopped)
            pass.cancelled = cancelRequested(control);
    }
}

// What a stopped or broken question pass tells the user besides its caption.
void endWithProblem(PassOutcome &outcome, const QString &what, const QuestionPass &pass,
    const QString &reached, const QString &progress)
{
    if (pass.failure.number != 0) {
        outcome.end = PassEnd::Failed;
        outcome.caption = progress + QStringLiteral(" - 出错，已停止");
        outcome.message = QStringLiteral("%1时出错：%2\r\n到此为止%3。")
                              .arg(what, pass.failure.message, reached)
            + rerunAdvice();
    } else if (pass.cancelled) {
        outcome.end = PassEnd::Cancelled;
        outcome.caption = progress + QStringLiteral(" - 已取消");
        outcome.message
            = QStringLiteral("已取消%1，到此为止%2。").arg(what, reached) + rerunAdvice();
    }
}

// The dry run's account of a pass that did not fail: "<what>，<looked> N 道题，<plan> M 道".
void previewPass(PassOutcome &outcome, const QString &what, const QString &looked,
    const QString &plan, const QuestionPass &pass)
{
    setPreview(outcome,
        QStringLiteral("%1，%2 %3 道题，%4 %5 道%6")
            .arg(what, looked)
            .arg(pass.processed)
            .arg(plan)
            .arg(pass.changed)
            .arg(pass.stopped ? QStringLiteral("（连续相同%1道后自动中止）").arg(pass.sametimu)
                              : QString()));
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
    QuestionPass pass;
    const auto progressCaption = [&] {
        return QString::number(pass.changed) + QLatin1Char('/') + QString::number(pass.processed)
            + QStringLiteral("/连续相同") + QString::number(pass.sametimu) + progressText;
    };

    // Keys copied by this pass: on a dry run they are not on the target, yet count as there.
    QSet<QString> copied;
    QSet<QString> present;
    QList<QVariantList> batch;
    const PageSteps steps { QStringLiteral("*"), QStringLiteral("id, mantype, QUESTION, Qtype"),
        [&](const QList<Row> &found) {
            present.clear();
            batch.clear();
            for (const Row &row : found)
                present.insert(questionKey(row, target.dialect()));
        },
        [&](const Row &row) {
            const QString key = questionKey(row, target.dialect());
            if (present.contains(key) || copied.contains(key))
                return RowMatch::Same;
            copied.insert(key);
            QVariantList values;
            values.reserve(kQuestionColumns.size());
            for (const QString &column : kQuestionColumns)
                values << row.value(column);
            batch << values;
            return RowMatch::Changed;
        },
        [&]() -> Result<void> {
            const Result<int> written
                = insertRowBatches(target, QStringLiteral("timu"), kQuestionColumns, batch);
            if (!written) {
                pass.changed -= batch.size(); // the batch was rolled back whole
                return written.error();
            }
            return {};
        } };
    runQuestionPages(pass, source, target, limit, control, progressCaption, steps);

    PassOutcome outcome;
    const QString what = toRight ? QStringLiteral("向右同步题目") : QStringLiteral("向左同步题目");
    const QString reached
        = QStringLiteral("已比对 %1 道题，创建新题目 %2 道").arg(pass.processed).arg(pass.changed);
    if (pass.failure.number != 0 || pass.cancelled) {
        endWithProblem(outcome, what, pass, reached, progressCaption());
    } else if (pass.stopped) {
        outcome.end = PassEnd::Stopped;
        outcome.caption = pass.stopCaption + QStringLiteral(" - 连续相同")
            + QString::number(pass.sametimu) + QStringLiteral("，程序已自动中止...");
    } else {
        outcome.caption = (toRight ? QStringLiteral("向右同步成功，共创建新题目:")
                                   : QStringLiteral("向左同步成功，共创建新题目:"))
            + QString::number(pass.changed) + QStringLiteral("(全部题库)");
    }
    if (control.dryRun && outcome.end != PassEnd::Failed)
        previewPass(outcome, what, QStringLiteral("比对"), QStringLiteral("将创建新题目"), pass);
    return outcome;
}

PassOutcome syncQuestionBanks(
    Connection &left, Connection &right, qint64 limit, const SyncControl &control)
{
    QuestionPass pass;
    const auto progressCaption = [&] {
        return QString::number(pass.changed) + QLatin1Char('/') + QString::number(pass.processed)
            + QStringLiteral("/连续相同") + QString::number(pass.sametimu)
            + QStringLiteral(")正在向右同步题目题库名称[timu]..");
    };

    // Bank names this pass gave right rows (by id): on a dry run the server still has the old.
    QHash<qint64, QVariant> renamed;
    QHash<QString, Row> first; // the first right row of each text, in id order
    QList<KeyedValues> batch;
    QHash<qint64, int> inBatch;
    const PageSteps steps { QStringLiteral("id, mantype, QUESTION"),
        QStringLiteral("id, mantype, QUESTION"),
        [&](const QList<Row> &found) {
            first.clear();
            batch.clear();
            inBatch.clear();
            for (const Row &row : found) {
                const QString key
                    = matchKey(row.value(QStringLiteral("QUESTION")), right.dialect());
                if (!first.contains(key))
                    first.insert(key, row);
            }
        },
        [&](const Row &row) {
            const auto match
                = first.constFind(matchKey(row.value(QStringLiteral("QUESTION")), right.dialect()));
            if (match == first.constEnd())
                return RowMatch::Unmatched;
            const qint64 id = match->integer(QStringLiteral("id"));
            const QVariant rightBank = renamed.contains(id)
                ? renamed.value(id)
                : match->value(QStringLiteral("mantype"));
            const QVariant leftBank = row.value(QStringLiteral("mantype"));
            if (leftBank.isNull() || rightBank.isNull()
                || leftBank.toString() == rightBank.toString())
                return RowMatch::Same;
            renamed.insert(id, leftBank);
            if (const auto at = inBatch.constFind(id); at != inBatch.constEnd()) {
                batch[*at].values = { leftBank };
            } else {
                inBatch.insert(id, int(batch.size()));
                batch << KeyedValues { id, { leftBank } };
            }
            return RowMatch::Changed;
        },
        [&]() -> Result<void> {
            const Result<int> written = updateBatch(right, QStringLiteral("timu"),
                QStringLiteral("id"), { QStringLiteral("mantype") }, batch);
            if (!written)
                return written.error();
            return {};
        } };
    runQuestionPages(pass, left, right, limit, control, progressCaption, steps);

    PassOutcome outcome;
    const QString what = QStringLiteral("向右同步题目题库名称");
    const QString reached = QStringLiteral("已搜索 %1 道题").arg(pass.processed);
    if (pass.failure.number != 0 || pass.cancelled) {
        endWithProblem(outcome, what, pass, reached, progressCaption());
    } else if (pass.stopped) {
        outcome.end = PassEnd::Stopped;
        outcome.caption = pass.stopCaption + QStringLiteral(" - 连续相同")
            + QString::number(pass.sametimu) + QStringLiteral("，共搜索:")
            + QString::number(pass.processed) + QStringLiteral("，程序已自动中止...");
    } else {
        outcome.caption = QStringLiteral("向右同步题目题库名称成功，共搜索:")
            + QString::number(pass.processed) + QStringLiteral("(全部题库)");
    }
    if (control.dryRun && outcome.end != PassEnd::Failed)
        previewPass(outcome, what, QStringLiteral("搜索"), QStringLiteral("将改正题库名称"), pass);
    return outcome;
}
