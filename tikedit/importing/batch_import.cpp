#include "importing/batch_import.h"

#include "authoring/question_preparation.h"
#include "authoring/question_rows.h"
#include "authoring/sequence_number.h"
#include "authoring/server_link.h"
#include "data/database.h"
#include "data/query.h"
#include "data/question_type.h"
#include "data/row_batches.h"
#include "importing/question_keys.h"
#include "signin/bank_notice.h"
#include "signin/run_variables.h"

#include <QSet>

#include <algorithm>

#include <optional>

namespace {

const QString kNoExplanation = QStringLiteral("--");

QString errorText(const Error &error)
{
    return QStringLiteral("错误码:%1，%2").arg(error.number).arg(error.message);
}

StoredQuestion storedQuestion(const PaperQuestion &paper, const ImportRequest &request)
{
    StoredQuestion question;
    question.mantype = request.bank;
    question.question = preparedQuestion(paper.timu);
    question.answer = paper.answer;
    question.qtype = questionTypeText(paper.type);
    question.nandu = QStringLiteral("普通");
    question.why0 = paper.why0.isEmpty() ? kNoExplanation : paper.why0;
    for (int i = 0; i < 6; ++i)
        question.options[i] = storedOption(paper.options[i]);
    question.adder = request.adder;
    question.pictures = paper.pictures;
    return question;
}

struct Columns
{
    QStringList names;
    QList<QVariantList> rows;
};

// One column list for the whole batch: a picture column that only some questions set is NULL
// for the others, as a single insert would leave it.
Columns rowsOf(const QList<StoredQuestion> &questions)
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
            row << (field != fields.cend() ? field->value : QVariant(QByteArray()));
        }
        columns.rows << row;
    }
    return columns;
}

Result<void> deleteIds(Connection &db, const QList<qint64> &ids)
{
    QStringList marks;
    QVariantList binds;
    for (const qint64 id : ids) {
        marks << QStringLiteral("?");
        binds << id;
    }
    const Result<int> deleted = execute(db,
        QStringLiteral("DELETE FROM timu WHERE id IN (%1)").arg(marks.join(QStringLiteral(", "))),
        binds);
    if (!deleted)
        return deleted.error();
    return {};
}

Result<void> insertLocal(
    Connection &local, const QList<StoredQuestion> &questions, const QList<qint64> &serverIds)
{
    Columns columns = rowsOf(questions);
    columns.names << QStringLiteral("sid");
    for (int i = 0; i < columns.rows.size(); ++i) {
        columns.rows[i] << (serverIds.isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                                : QVariant(QString::number(serverIds[i])));
    }
    const Result<int> written
        = insertRowBatches(local, QStringLiteral("timu"), columns.names, columns.rows);
    if (!written)
        return written.error();
    return {};
}

std::optional<QuestionType> typeOf(const QString &text)
{
    const std::optional<QuestionType> type = questionTypeFromText(text);
    if (!type || *type == QuestionType::None)
        return std::nullopt;
    return type;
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
    ImportReport report;
    report.bank = request.bank;
    QList<int> ticked;
    for (int i = 0; i < items.size(); ++i) {
        report.lines << ImportLine { i,
            items[i].ticked ? ImportFate::Cancelled : ImportFate::NotTicked, 0, 0, {} };
        if (items[i].ticked)
            ticked << i;
    }
    const auto failAll = [&](const QString &why) {
        report.failure = why;
        for (const int row : std::as_const(ticked))
            report.lines[row] = ImportLine { row, ImportFate::Failed, 0, 0, why };
        return report;
    };
    if (ticked.isEmpty())
        return report;

    Result<Connection> local = openLocal(context.settings);
    if (!local)
        return failAll(QStringLiteral("【本地库】打不开（%1），没有导入任何题目")
                           .arg(errorText(local.error())));
    std::optional<Connection> ownServer;
    Connection *server = nullptr;
    if (!context.run.localOnly) {
        if (context.serverLink) {
            Result<ServerLink::Use> use
                = context.serverLink->open(context.settings, context.serverAddress);
            if (!use)
                return failAll(QStringLiteral("连接【服务器】出错（%1），没有导入任何题目")
                                   .arg(errorText(use.error())));
            server = use->connection;
        } else {
            Result<Connection> opened = openServer(context.settings, context.serverAddress);
            if (!opened)
                return failAll(QStringLiteral("连接【服务器】出错（%1），没有导入任何题目")
                                   .arg(errorText(opened.error())));
            ownServer.emplace(std::move(opened).value());
            server = &*ownServer;
        }
    }
    sendBankNotice(context.settings, context.run, request.bank);
    // Without a server, the local database is where a question would already be.
    Connection &checked = server ? *server : *local;

    QHash<QString, int> lastNumbers = request.lastNumbers;
    QSet<std::pair<QString, QString>> written;
    const int batchSize = qMax(1, request.batchSize);
    int done = 0;
    for (qsizetype start = 0; start < ticked.size(); start += batchSize) {
        if (start > 0 && context.progress && !context.progress(done, int(ticked.size()))) {
            report.cancelled = true;
            break;
        }
        const QList<int> batch = ticked.mid(start, batchSize);
        QList<StoredQuestion> questions;
        QList<QuestionKey> keys;
        for (const int row : batch) {
            questions << storedQuestion(items[row].question, request);
            keys << QuestionKey { questions.last().question, questions.last().answer };
        }
        const Result<QList<bool>> existing = existingQuestions(checked, keys);
        if (!existing) {
            if (context.serverLink && server)
                context.serverLink->drop();
            report.failure = QStringLiteral("查重时【%1】出错（%2），导入停在这里")
                                 .arg(server ? QStringLiteral("服务器") : QStringLiteral("本地库"),
                                     errorText(existing.error()));
            for (const int row : std::as_const(batch))
                report.lines[row] = ImportLine { row, ImportFate::Failed, 0, 0, report.failure };
            break;
        }

        // Numbers are given only to the questions that are written, so the bank has no gaps.
        QList<int> rows;
        QList<StoredQuestion> toWrite;
        const QHash<QString, int> numbersBefore = lastNumbers;
        std::optional<QString> outOfNumbers;
        for (int k = 0; k < batch.size(); ++k) {
            const int row = batch[k];
            const std::pair<QString, QString> key { keys[k].question, keys[k].answer };
            if ((*existing)[k]) {
                report.lines[row].fate = ImportFate::OnServer;
                continue;
            }
            if (written.contains(key)) {
                report.lines[row].fate = ImportFate::Repeated;
                continue;
            }
            StoredQuestion question = questions[k];
            const QString &type = *question.qtype;
            if (!lastNumbers.contains(type)) {
                const std::optional<QuestionType> known = typeOf(type);
                lastNumbers.insert(type,
                    known ? int(highestSequenceNumber(*local, request.bank, *known).toDouble())
                          : 0);
            }
            const std::optional<int> next = nextSequenceNumber(QString::number(lastNumbers[type]));
            if (!next) {
                report.lines[row] = ImportLine { row, ImportFate::Failed, 0, 0,
                    QStringLiteral("【%1】的序号已到 %2，不能再往下编")
                        .arg(type)
                        .arg(kSequenceNumberMax) };
                continue;
            }
            lastNumbers[type] = *next;
            question.id2 = *next;
            written.insert(key);
            rows << row;
            toWrite << question;
        }

        QList<qint64> serverIds;
        if (server && !toWrite.isEmpty()) {
            const Columns columns = rowsOf(toWrite);
            Result<QList<qint64>> ids
                = insertRowBatchesReturningIds(*server, QStringLiteral("timu"), columns.names,
                    columns.rows, { QStringLiteral("Qtype"), QStringLiteral("id2") });
            if (!ids) {
                if (context.serverLink)
                    context.serverLink->drop();
                report.failure
                    = QStringLiteral("写入【服务器】出错（%1），这一批没有写入，导入停在这里")
                          .arg(errorText(ids.error()));
                for (const int row : std::as_const(rows))
                    report.lines[row]
                        = ImportLine { row, ImportFate::Failed, 0, 0, report.failure };
                lastNumbers = numbersBefore;
                break;
            }
            serverIds = *ids;
        }
        if (!toWrite.isEmpty()) {
            if (const Result<void> saved = insertLocal(*local, toWrite, serverIds); !saved) {
                QString why
                    = QStringLiteral("写入【本地库】出错（%1）").arg(errorText(saved.error()));
                if (!serverIds.isEmpty()) {
                    const Result<void> withdrawn = deleteIds(*server, serverIds);
                    QStringList ids;
                    for (const qint64 id : std::as_const(serverIds))
                        ids << QString::number(id);
                    why += withdrawn
                        ? QStringLiteral("，这一批在【服务器】上的题目已撤回")
                        : QStringLiteral("，撤回【服务器】上这一批题目也失败了（%"
                                         "1），请让管理员删除服务器 timu 表中编号(id)为 %2 的题目")
                              .arg(errorText(withdrawn.error()), ids.join(QStringLiteral("、")));
                }
                for (const int row : std::as_const(rows))
                    report.lines[row] = ImportLine { row, ImportFate::Failed, 0, 0, why };
                for (const StoredQuestion &question : std::as_const(toWrite))
                    written.remove({ question.question, question.answer });
                lastNumbers = numbersBefore;
                done += int(batch.size());
                continue;
            }
        }
        for (int k = 0; k < rows.size(); ++k) {
            ImportLine &line = report.lines[rows[k]];
            line.fate = ImportFate::Imported;
            line.id2 = toWrite[k].id2;
            line.serverId = serverIds.isEmpty() ? 0 : serverIds[k];
        }
        done += int(batch.size());
    }
    if (context.progress && !report.cancelled && report.failure.isEmpty())
        context.progress(done, int(ticked.size()));
    report.lastNumbers = lastNumbers;
    return report;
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
