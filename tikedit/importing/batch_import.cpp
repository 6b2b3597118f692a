#include "importing/batch_import.h"

#include "authoring/question_preparation.h"
#include "authoring/question_rows.h"
#include "authoring/sequence_number.h"
#include "data/bank_rows.h"
#include "data/database.h"
#include "data/pair_withdrawal.h"
#include "data/query.h"
#include "data/question_type.h"
#include "data/row_batches.h"
#include "duplicates/index_upkeep.h"
#include "importing/import_batches.h"
#include "importing/import_databases.h"
#include "importing/near_duplicate_marks.h"
#include "importing/question_keys.h"
#include "signin/bank_notice.h"
#include "signin/run_variables.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace {

const QString kNoExplanation = QStringLiteral("--");

StoredQuestion storedQuestion(const PaperQuestion &paper, const ImportRequest &request)
{
    StoredQuestion question;
    question.mantype = request.bank;
    question.question = preparedQuestion(paper.timu);
    // A null text binds as NULL, which no duplicate check or editor expects: a question
    // without an answer keeps an empty one.
    question.answer = paper.answer.isNull() ? QString(QLatin1String("")) : paper.answer;
    question.qtype = questionTypeText(paper.type);
    question.nandu = QStringLiteral("普通");
    question.why0 = paper.why0.isEmpty() ? kNoExplanation : paper.why0;
    for (int i = 0; i < 6; ++i)
        question.options[i] = storedOption(paper.options[i]);
    question.adder = request.adder;
    question.pictures = paper.pictures;
    return question;
}

// A picture as the statement carries it. psqlODBC asks the server to parse and describe every
// statement that binds bytes before it runs it, two round trips more; PostgreSQL takes the
// same bytes as the text form of bytea ("\x" and hex digits) without asking, and psqlODBC sends
// bytes as hex digits anyway.
QVariant wirePicture(const QByteArray &bytes, Dialect dialect)
{
    if (dialect != Dialect::PostgreSql)
        return bytes;
    if (bytes.isNull())
        return nullText();
    return QString(QLatin1String("\\x") + QLatin1String(bytes.toHex()));
}

struct Columns
{
    QStringList names;
    QList<QVariantList> rows;
};

// One column list for the whole batch: a picture column that only some questions set is NULL
// for the others, as a single insert would leave it.
Columns rowsOf(const QList<StoredQuestion> &questions, Dialect dialect)
{
    Columns columns;
    QList<QList<Field>> fieldsOf;
    for (const StoredQuestion &question : questions) {
        fieldsOf << questionFields(question);
        for (const Field &field : std::as_const(fieldsOf.last())) {
            if (!columns.names.contains(field.column))
                columns.names << field.column;
        }
    }
    for (const QList<Field> &fields : std::as_const(fieldsOf)) {
        QVariantList row;
        for (const QString &column : std::as_const(columns.names)) {
            const auto field = std::find_if(
                fields.cbegin(), fields.cend(), [&](const Field &f) { return f.column == column; });
            if (field == fields.cend())
                row << wirePicture(QByteArray(), dialect);
            else if (field->value.metaType() == QMetaType::fromType<QByteArray>())
                row << wirePicture(field->value.toByteArray(), dialect);
            else
                row << field->value;
        }
        columns.rows << row;
    }
    return columns;
}

// The local rows' ids, in the order of questions.
Result<QList<qint64>> insertLocal(
    Connection &local, const QList<StoredQuestion> &questions, const QList<qint64> &serverIds)
{
    Columns columns = rowsOf(questions, local.dialect());
    columns.names << QStringLiteral("sid");
    for (int i = 0; i < columns.rows.size(); ++i) {
        columns.rows[i] << (serverIds.isEmpty() ? nullText()
                                                : QVariant(QString::number(serverIds[i])));
    }
    return insertRowBatchesReturningIds(local, QStringLiteral("timu"), columns.names, columns.rows,
        { QStringLiteral("Qtype"), QStringLiteral("id2") });
}

// What one import carries from batch to batch.
struct ImportRun
{
    const QList<ImportItem> &items;
    const ImportRequest &request;
    ImportDatabases databases;
    QHash<QString, int> lastNumbers;
    QSet<std::pair<QString, QString>> written; // question and answer of every row written
    ImportReport report;
};

void failRows(ImportRun &run, const QList<int> &rows, const QString &why)
{
    for (const int row : rows)
        run.report.lines[row] = ImportLine { row, ImportFate::Failed, 0, 0, why };
}

// The highest number used so far for the type: the request's, else the local bank's.
int &lastNumber(ImportRun &run, const QString &type)
{
    auto found = run.lastNumbers.find(type);
    if (found == run.lastNumbers.end()) {
        const std::optional<QuestionType> known = questionTypeFromText(type);
        int highest = 0;
        if (known && *known != QuestionType::None)
            highest = int(
                highestSequenceNumber(run.databases.local(), run.request.bank, *known).toDouble());
        found = run.lastNumbers.insert(type, highest);
    }
    return *found;
}

// The questions of a batch that are to be written, numbered, with their rows.
struct BatchPlan
{
    QList<int> rows;
    QList<StoredQuestion> questions;
};

// Numbers the questions that neither the server nor this import holds yet: numbers go only
// to the questions that are written, so the bank has no gaps. The others get their fate.
BatchPlan numbered(ImportRun &run, const QList<int> &batch, const QList<StoredQuestion> &questions,
    const QList<bool> &existing)
{
    BatchPlan plan;
    for (int k = 0; k < batch.size(); ++k) {
        const int row = batch[k];
        const std::pair<QString, QString> key { questions[k].question, questions[k].answer };
        if (existing[k]) {
            run.report.lines[row].fate = ImportFate::OnServer;
            continue;
        }
        if (run.written.contains(key)) {
            run.report.lines[row].fate = ImportFate::Repeated;
            continue;
        }
        int &last = lastNumber(run, *questions[k].qtype);
        const std::optional<int> next = nextSequenceNumber(QString::number(last));
        if (!next) {
            failRows(run, { row },
                QStringLiteral("【%1】的序号已到 %2，不能再往下编")
                    .arg(*questions[k].qtype)
                    .arg(kSequenceNumberMax));
            continue;
        }
        last = *next;
        StoredQuestion question = questions[k];
        question.id2 = *next;
        run.written.insert(key);
        plan.rows << row;
        plan.questions << question;
    }
    return plan;
}

// The local rows failed after the server rows were written: the server rows are deleted again.
QString withdrawn(ImportRun &run, const Error &localError, const QList<qint64> &serverIds)
{
    const QString why = QStringLiteral("写入【本地库】出错（%1）").arg(importErrorText(localError));
    if (serverIds.isEmpty())
        return why;
    return why + QStringLiteral("。")
        + withdrawServerRows(run.databases.session(), run.databases.settings(),
            run.databases.address(),
            { QStringLiteral("timu"), serverIds, QStringLiteral("这一批题目") });
}

enum class BatchEnd { Done, Stop };

// Writes the server rows, then their local twins; a batch whose local rows fail leaves
// nothing behind and gives its numbers to the next batch.
BatchEnd writePair(ImportRun &run, const BatchPlan &plan, const QHash<QString, int> &numbersBefore)
{
    QList<qint64> serverIds;
    if (run.databases.hasServer()) {
        Result<QList<qint64>> ids = run.databases.onServer<QList<qint64>>([&](Connection &server) {
            const Columns columns = rowsOf(plan.questions, server.dialect());
            return insertRowBatchesReturningIds(server, QStringLiteral("timu"), columns.names,
                columns.rows, { QStringLiteral("Qtype"), QStringLiteral("id2") });
        });
        if (!ids) {
            run.report.failure
                = QStringLiteral("写入【服务器】出错（%1），这一批没有写入，导入停在这里")
                      .arg(importErrorText(ids.error()));
            failRows(run, plan.rows, run.report.failure);
            run.lastNumbers = numbersBefore;
            return BatchEnd::Stop;
        }
        serverIds = *ids;
    }
    const Result<QList<qint64>> saved
        = insertLocal(run.databases.local(), plan.questions, serverIds);
    if (!saved) {
        failRows(run, plan.rows, withdrawn(run, saved.error(), serverIds));
        for (const StoredQuestion &question : plan.questions)
            run.written.remove({ question.question, question.answer });
        run.lastNumbers = numbersBefore;
        return BatchEnd::Done;
    }
    QList<IndexedQuestion> indexed;
    for (int k = 0; k < plan.rows.size(); ++k) {
        ImportLine &line = run.report.lines[plan.rows[k]];
        line.fate = ImportFate::Imported;
        line.id2 = plan.questions[k].id2;
        line.serverId = serverIds.isEmpty() ? 0 : serverIds[k];
        line.localId = (*saved)[k];
        const QuestionText text = questionText(run.items[plan.rows[k]].question);
        indexed << IndexedQuestion { kLocalOrigin, line.localId, line.serverId,
            plan.questions[k].mantype, line.id2, text };
        if (line.serverId > 0)
            indexed << IndexedQuestion { run.databases.address(), line.serverId, 0,
                plan.questions[k].mantype, line.id2, text };
    }
    indexWrittenQuestions(run.databases.settings(), indexed);
    return BatchEnd::Done;
}

// One batch: the numbers, then the pair of rows. existing: whether the server holds each.
BatchEnd importBatch(ImportRun &run, const QList<int> &batch, const QList<bool> &existing)
{
    QList<StoredQuestion> questions;
    for (const int row : batch)
        questions << storedQuestion(run.items[row].question, run.request);
    const QHash<QString, int> numbersBefore = run.lastNumbers;
    const BatchPlan plan = numbered(run, batch, questions, existing);
    if (plan.rows.isEmpty())
        return BatchEnd::Done;
    return writePair(run, plan, numbersBefore);
}

// Whether the server (without one, the local database) holds each chosen question: asked once
// for the whole import, a few hundred questions a statement, so that a batch costs one round
// trip. std::nullopt with the report filled when the check failed.
std::optional<QList<bool>> existingOf(ImportRun &run, const QList<int> &chosen)
{
    QList<QuestionKey> keys;
    for (const int row : chosen) {
        const StoredQuestion question = storedQuestion(run.items[row].question, run.request);
        keys << QuestionKey { question.question, question.answer };
    }
    Result<QList<bool>> existing = run.databases.onChecked<QList<bool>>(
        [&](Connection &db) { return existingQuestions(db, keys); });
    if (existing)
        return std::move(existing).value();
    run.report.failure = QStringLiteral("查重时【%1】出错（%2），没有导入任何题目")
                             .arg(run.databases.checkedName(), importErrorText(existing.error()));
    failRows(run, chosen, run.report.failure);
    return std::nullopt;
}

// Every item's line, not imported yet; returns the rows to import.
QList<int> chosenRows(const QList<ImportItem> &items, ImportReport &report)
{
    QList<int> chosen;
    for (int i = 0; i < items.size(); ++i) {
        report.lines << ImportLine { i,
            items[i].ticked ? ImportFate::Cancelled : ImportFate::NotTicked, 0, 0, {} };
        if (items[i].ticked)
            chosen << i;
    }
    return chosen;
}

// Whether the session's databases are ready for the bank: false with the report filled when
// they are not. The bank must be listed where the bank lists come from, or its questions would
// be in no list, count or sync.
bool readyFor(ImportRun &run, const ImportContext &context, const QList<int> &chosen)
{
    if (const std::optional<QString> failure = run.databases.open(
            context.settings, context.run, context.serverAddress, context.serverSession, true)) {
        run.report.failure = *failure + QStringLiteral("，没有导入任何题目");
        failRows(run, chosen, run.report.failure);
        return false;
    }
    const Result<bool> bank = run.databases.onChecked<bool>(
        [&](Connection &db) { return bankExists(db, run.request.bank); });
    if (!bank) {
        const QString where = run.databases.checkedName();
        run.report.failure = QStringLiteral("在【%1】查找题库出错（%2），没有导入任何题目")
                                 .arg(where, importErrorText(bank.error()));
        failRows(run, chosen, run.report.failure);
        return false;
    }
    if (!*bank) {
        run.report.bankMissing = true;
        run.report.failure
            = QStringLiteral("题库【%1】还没有创建，没有导入任何题目").arg(run.request.bank);
        return false;
    }
    return true;
}

// Records what was imported as one batch on the local database, with the server it went to.
void recordBatch(ImportRun &run, const ImportContext &context)
{
    QList<std::pair<qint64, std::optional<qint64>>> pairs;
    for (const ImportLine &line : std::as_const(run.report.lines)) {
        if (line.fate == ImportFate::Imported)
            pairs.append({ line.localId,
                line.serverId > 0 ? std::optional<qint64>(line.serverId) : std::nullopt });
    }
    if (pairs.isEmpty())
        return;
    const ImportBatch batch { 0, QDateTime::currentDateTime(), run.request.bank,
        context.run.username.isEmpty() ? run.request.adder : context.run.username,
        run.request.source, run.databases.hasServer() ? context.serverAddress : QString(), 0 };
    if (const Result<qint64> recorded = recordImportBatch(run.databases.local(), batch, pairs);
        !recorded)
        run.report.unrecorded = recorded.error().message;
}

} // namespace

int ImportReport::count(ImportFate fate) const
{
    int n = 0;
    for (const ImportLine &line : lines)
        n += line.fate == fate;
    return n;
}

ImportReport importQuestions(
    const QList<ImportItem> &items, const ImportRequest &request, const ImportContext &context)
{
    ImportRun run { items, request, {}, request.lastNumbers, {}, {} };
    run.report.bank = request.bank;
    const QList<int> chosen = chosenRows(items, run.report);
    std::optional<QList<bool>> existing;
    if (!chosen.isEmpty() && readyFor(run, context, chosen))
        existing = existingOf(run, chosen);
    if (!existing) {
        run.report.lastNumbers = run.lastNumbers;
        return run.report;
    }
    sendBankNotice(context.settings, context.run, request.bank);

    const int total = int(chosen.size());
    const int batchSize = qMax(1, request.batchSize);
    int done = 0;
    for (int start = 0; start < total; start += batchSize) {
        if (start > 0 && context.progress && !context.progress(done, total)) {
            run.report.cancelled = true;
            break;
        }
        if (importBatch(run, chosen.mid(start, batchSize), existing->mid(start, batchSize))
            == BatchEnd::Stop)
            break;
        done = qMin(total, start + batchSize);
    }
    if (context.progress && !run.report.cancelled && run.report.failure.isEmpty())
        context.progress(done, total);
    recordBatch(run, context);
    run.report.lastNumbers = run.lastNumbers;
    return run.report;
}

QString importReportText(const QList<ImportItem> &items, const ImportReport &report)
{
    QStringList lines;
    lines << QStringLiteral(
        "批量导入到题库【%1】：导入 %2 道，跳过 %3 道，失败 %4 道，未导入 %5 道。")
                 .arg(report.bank)
                 .arg(report.count(ImportFate::Imported))
                 .arg(report.count(ImportFate::OnServer) + report.count(ImportFate::Repeated)
                     + report.count(ImportFate::NotTicked))
                 .arg(report.count(ImportFate::Failed))
                 .arg(report.count(ImportFate::Cancelled));
    if (report.cancelled)
        lines << QStringLiteral("导入被【取消】，已写入的题目保留在两个数据库里。");
    if (!report.failure.isEmpty())
        lines << report.failure + QStringLiteral("。");
    if (!report.unrecorded.isEmpty())
        lines << QStringLiteral("这批导入没有记下（%1），以后不能用【撤销这批导入】撤销。")
                     .arg(report.unrecorded);
    else if (report.count(ImportFate::Imported) > 0)
        lines << QStringLiteral("这批导入已记下，导错了可以在【导入批次】里撤销。");
    lines << QString();
    for (const ImportLine &line : report.lines) {
        const PaperQuestion &question = items[line.row].question;
        QString what;
        switch (line.fate) {
        case ImportFate::Imported:
            what = QStringLiteral("已导入，序号 %1").arg(line.id2);
            if (line.serverId > 0)
                what += QStringLiteral("（服务器编号 %1）").arg(line.serverId);
            break;
        case ImportFate::NotTicked:
            what = QStringLiteral("跳过：没有勾选");
            break;
        case ImportFate::OnServer:
            what = QStringLiteral("跳过：已有这道题（题目和答案都相同）");
            break;
        case ImportFate::Repeated:
            what = QStringLiteral("跳过：与本次导入的前面一题重复");
            break;
        case ImportFate::Failed:
            what = QStringLiteral("失败：") + line.reason;
            break;
        case ImportFate::Cancelled:
            what = QStringLiteral("未导入：导入已取消或停止");
            break;
        }
        QString timu = question.timu.simplified();
        if (timu.size() > 30)
            timu = timu.left(30) + QStringLiteral("…");
        lines << QStringLiteral("第%1题（第%2–%3行，%4）%5：%6")
                     .arg(question.number.isEmpty() ? QString::number(line.row + 1)
                                                    : question.number)
                     .arg(question.firstLine)
                     .arg(question.lastLine)
                     .arg(questionTypeText(question.type), timu, what);
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
