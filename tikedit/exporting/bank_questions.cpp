#include "exporting/bank_questions.h"

#include "data/database.h"
#include "data/query.h"
#include "data/row_pages.h"

#include <algorithm>

namespace {

// SQL Server takes at most 2,100 parameters in one statement.
constexpr int kIdsPerStatement = 1000;

int typeRank(QuestionType type)
{
    const auto at = std::find(kQuestionTypes.begin(), kQuestionTypes.end(), type);
    return int(at - kQuestionTypes.begin());
}

} // namespace

Result<BankSize> bankSize(Connection &db, const QString &bank)
{
    // Grouped through the operand a legacy ntext column on SQL Server takes.
    const QString typeColumn = textOperand(db.dialect(), QStringLiteral("Qtype"));
    const Result<QList<Row>> counts = selectRows(db,
        QStringLiteral("SELECT %1 AS Qtype, COUNT(*) AS n FROM timu WHERE %2 GROUP BY %1")
            .arg(typeColumn, likeExact(QStringLiteral("mantype"))),
        { escapeLike(bank) });
    if (!counts)
        return counts.error();
    BankSize size;
    for (const Row &row : *counts) {
        const std::optional<QuestionType> type
            = questionTypeFromText(row.text(QStringLiteral("Qtype")));
        const int n = int(row.integer(QStringLiteral("n")));
        if (type && *type != QuestionType::None)
            size.questions += n;
        else
            size.otherTypes += n;
    }
    return size;
}

Result<int> forEachBankQuestion(Connection &db, const QString &bank,
    const std::function<bool(const ExportedQuestion &)> &visit, int pageRows)
{
    const QString where
        = QStringLiteral("timu WHERE %1 AND %2 AND id > ?")
              .arg(likeExact(QStringLiteral("mantype")), likeExact(QStringLiteral("Qtype")));
    int visited = 0;
    for (const QuestionType type : kQuestionTypes) {
        qint64 after = 0;
        for (;;) {
            const BoundStatement page = firstRows(db.dialect(), exportedColumns(), where,
                { escapeLike(bank), escapeLike(questionTypeText(type)), after },
                QStringLiteral("id"), pageRows);
            const Result<QList<Row>> rows = selectRows(db, page.sql, page.binds);
            if (!rows)
                return rows.error();
            for (const Row &row : *rows) {
                const ExportedQuestion question = exportedQuestion(row);
                after = question.id;
                ++visited;
                if (!visit(question))
                    return visited;
            }
            if (rows->size() < pageRows)
                break;
        }
    }
    return visited;
}

Result<QList<ExportedQuestion>> questionsWithIds(Connection &db, const QList<qint64> &ids)
{
    QList<ExportedQuestion> questions;
    for (qsizetype from = 0; from < ids.size(); from += kIdsPerStatement) {
        const QList<qint64> chunk = ids.mid(from, kIdsPerStatement);
        QVariantList binds;
        for (const qint64 id : chunk)
            binds << id;
        const Result<QList<Row>> rows = selectRows(db,
            QStringLiteral("SELECT %1 FROM timu WHERE id IN (%2)")
                .arg(exportedColumns(), QStringList(chunk.size(), QStringLiteral("?")).join(u',')),
            binds);
        if (!rows)
            return rows.error();
        for (const Row &row : *rows) {
            ExportedQuestion question = exportedQuestion(row);
            if (question.type != QuestionType::None)
                questions << std::move(question);
        }
    }
    std::sort(questions.begin(), questions.end(),
        [](const ExportedQuestion &a, const ExportedQuestion &b) {
            return std::pair(typeRank(a.type), a.id) < std::pair(typeRank(b.type), b.id);
        });
    return questions;
}
