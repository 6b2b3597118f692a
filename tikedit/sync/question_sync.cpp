#include "sync/question_sync.h"

#include "data/query.h"
#include "data/row_batches.h"
#include "sync/array_insert.h"
#include "sync/batch_updates.h"
#include "sync/match_key.h"
#include "sync/question_pages.h"
#include "sync/split_writes.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <functional>

namespace {

bool isPictureColumn(const QString &column)
{
    return column.endsWith(QLatin1String("JPG"));
}

// Bank, text and type of a question, NULL as empty text.
QStringList keyParts(const Row &row)
{
    return { row.text(QStringLiteral("mantype")), row.text(QStringLiteral("QUESTION")),
        row.text(QStringLiteral("Qtype")) };
}

QString questionKey(const QStringList &parts, Dialect dialect)
{
    QStringList keys;
    for (const QString &part : parts)
        keys << matchKey(part, dialect);
    return joinKey(keys);
}

QString questionKey(const Row &row, Dialect dialect)
{
    return questionKey(keyParts(row), dialect);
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
    qint64 changed = 0; // rows the target committed
    qint64 processed = 0;
    qint64 sametimu = 0; // unchanged rows since the last change
    PassState state;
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
    // Writes what the page changed (not on a dry run) and says what became of it; the rows
    // committed are counted from it.
    std::function<SplitWrite(qsizetype refusalsLeft)> writePage;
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
        pass.state.failure = count.error();

    // A run that stops by the duplicate rule reads the limit and one row more: a first page of
    // that many (50 at least) spares reading pages of pictures it would never look at.
    QuestionPages pages(
        source, steps.pageColumns, int(qBound(qint64(50), limit + 1, qint64(kPageRows))));
    while (pass.state.going()) {
        Result<QList<Row>> page = pages.next();
        if (!page) {
            pass.state.failure = page.error();
            break;
        }
        if (page->isEmpty())
            break;
        Result<QList<Row>> found
            = questionsWithTexts(target, steps.foundColumns, questionTexts(*page));
        if (!found) {
            pass.state.failure = found.error();
            break;
        }
        steps.startPage(*found);
        qint64 planned = 0;
        for (const Row &row : *page) {
            ++pass.processed;
            switch (steps.matchRow(row)) {
            case RowMatch::Changed:
                ++planned;
                // The caption counts what is committed, and a dry run commits nothing.
                if (control.dryRun)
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
                pass.state.stopped = true;
                break;
            }
        }
        if (!control.dryRun && planned > 0) {
            reportWaiting(control, progressCaption());
            const SplitWrite written
                = steps.writePage(kRefusedRowsPerPass - pass.state.refusals.size());
            pass.changed += written.written;
            pass.state.refusals << written.refusals;
            if (written.failure) {
                pass.state.failure = written.failure;
                break;
            }
        }
        if (pass.state.stopped) {
            // The caption the stopping row started with: its run of unchanged rows one shorter,
            // and the page's rows before it written.
            --pass.sametimu;
            pass.stopCaption = progressCaption();
            ++pass.sametimu;
        }
        reportProgress(control, progressCaption(), pass.processed, qMax(total, pass.processed));
        if (!pass.state.stopped)
            pass.state.cancelled = cancelRequested(control);
    }
}

// What a rerun of a question pass does after a failure or a cancel: the rows it compared are
// on the target now (save refused ones), so a rerun meets them first, and stops there unless
// the limit lets it pass them.
QString questionRerunAdvice(const QuestionPass &pass, qint64 limit)
{
    if (pass.processed <= limit)
        return rerunAdvice();
    return QStringLiteral(
        "已保存的每一行都是完整的。再同步之前，请先把连续相同的上限（现在是 %1）改为不小于 %2"
        "（这次已比对的题数），否则同步会在这次已比对过的题目处自动中止，后面的题目不会补齐。")
        .arg(limit)
        .arg(pass.processed);
}

// The texts every question pass shares: its name, how far it got, the caption it ended
// with and the advice for a rerun.
PassTexts questionTexts(const QuestionPass &pass, const QString &what, const QString &reached,
    const QString &progress, qint64 limit)
{
    PassTexts texts;
    texts.what = what;
    texts.reached = reached;
    texts.progress = progress;
    texts.advice = questionRerunAdvice(pass, limit);
    return texts;
}

// The dry run's account of a pass that did not fail: "<what>，<looked> N 道题，<plan> M 道".
void previewPass(PassTexts &texts, const QString &what, const QString &looked, const QString &plan,
    const QuestionPass &pass)
{
    const QString detail
        = QStringLiteral("%1，%2 %3 道题，%4 %5 道%6")
              .arg(what, looked)
              .arg(pass.processed)
              .arg(plan)
              .arg(pass.changed)
              .arg(pass.state.stopped
                      ? QStringLiteral("（连续相同%1道后自动中止）").arg(pass.sametimu)
                      : QString());
    texts.done = previewCaption(detail);
    texts.report = previewReport(detail);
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
    QList<QStringList> batchKeys; // bank, text and type of each row of batch
    const PageSteps steps { QStringLiteral("*"), QStringLiteral("id, mantype, QUESTION, Qtype"),
        [&](const QList<Row> &found) {
            present.clear();
            batch.clear();
            batchKeys.clear();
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
            for (const QString &column : kQuestionColumns) {
                // A NULL picture read from SQLite comes as a null text; SQL Server refuses a text
                // NULL in a varbinary column, so it goes as a binary NULL.
                values << (isPictureColumn(column) ? bytesValue(row.value(column))
                                                   : row.value(column));
            }
            batch << values;
            batchKeys << keyParts(row);
            return RowMatch::Changed;
        },
        [&](qsizetype refusalsLeft) {
            const SplitWrite written = writeSplitting(
                batch.size(), refusalsLeft,
                [&](qsizetype start, qsizetype end) {
                    return insertRows(target, QStringLiteral("timu"), kQuestionColumns,
                        batch.mid(start, end - start));
                },
                [&](qsizetype at) { return shownKey(batchKeys.at(at)); });
            for (const qsizetype at : written.refused)
                copied.remove(questionKey(batchKeys.at(at), target.dialect()));
            return written;
        } };
    runQuestionPages(pass, source, target, limit, control, progressCaption, steps);

    const QString what = toRight ? QStringLiteral("向右同步题目") : QStringLiteral("向左同步题目");
    PassTexts texts = questionTexts(pass, what,
        QStringLiteral("已比对 %1 道题，创建新题目 %2 道").arg(pass.processed).arg(pass.changed),
        progressCaption(), limit);
    if (control.dryRun) {
        previewPass(texts, what, QStringLiteral("比对"), QStringLiteral("将创建新题目"), pass);
    } else if (pass.state.stopped) {
        texts.done = pass.stopCaption + QStringLiteral(" - 连续相同")
            + QString::number(pass.sametimu) + QStringLiteral("，程序已自动中止...");
    } else {
        texts.done = (toRight ? QStringLiteral("向右同步成功，共创建新题目:")
                              : QStringLiteral("向左同步成功，共创建新题目:"))
            + QString::number(pass.changed) + QStringLiteral("(全部题库)");
    }
    return passOutcome(pass.state, texts);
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
        [&](qsizetype refusalsLeft) {
            return writeSplitting(
                batch.size(), refusalsLeft,
                [&](qsizetype start, qsizetype end) {
                    return updateBatch(right, QStringLiteral("timu"), QStringLiteral("id"),
                        { QStringLiteral("mantype") }, batch.mid(start, end - start));
                },
                [&](qsizetype at) {
                    return QStringLiteral("编号 %1 的题目").arg(batch.at(at).key.toLongLong());
                });
        } };
    runQuestionPages(pass, left, right, limit, control, progressCaption, steps);

    const QString what = QStringLiteral("向右同步题目题库名称");
    PassTexts texts = questionTexts(
        pass, what, QStringLiteral("已搜索 %1 道题").arg(pass.processed), progressCaption(), limit);
    if (control.dryRun) {
        previewPass(texts, what, QStringLiteral("搜索"), QStringLiteral("将改正题库名称"), pass);
    } else if (pass.state.stopped) {
        texts.done = pass.stopCaption + QStringLiteral(" - 连续相同")
            + QString::number(pass.sametimu) + QStringLiteral("，共搜索:")
            + QString::number(pass.processed) + QStringLiteral("，程序已自动中止...");
    } else {
        texts.done = QStringLiteral("向右同步题目题库名称成功，共搜索:")
            + QString::number(pass.processed) + QStringLiteral("(全部题库)");
    }
    return passOutcome(pass.state, texts);
}
