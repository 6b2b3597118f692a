#include "exporting/bank_export.h"

#include "exporting/bank_questions.h"
#include "exporting/docx_export.h"
#include "exporting/moodle_export.h"

#include <memory>

namespace {

std::unique_ptr<ExportWriter> writerFor(ExportFormat format, const QString &bank)
{
    switch (format) {
    case ExportFormat::Docx:
        return std::make_unique<DocxExport>(DocxLayout::Proof, bank);
    case ExportFormat::DocxWithKey:
        return std::make_unique<DocxExport>(DocxLayout::PaperWithKey, bank);
    case ExportFormat::MoodleXml:
        return std::make_unique<MoodleExport>(bank);
    case ExportFormat::Gift:
        break;
    }
    return std::make_unique<GiftExport>(bank);
}

} // namespace

std::optional<ExportFormat> exportFormatNamed(QStringView name)
{
    if (name == u"docx")
        return ExportFormat::Docx;
    if (name == u"docx-key")
        return ExportFormat::DocxWithKey;
    if (name == u"moodle-xml")
        return ExportFormat::MoodleXml;
    if (name == u"gift")
        return ExportFormat::Gift;
    return std::nullopt;
}

QString exportFormatText(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Docx:
        return QStringLiteral("Word 校对稿（答案和解析在每道题下）");
    case ExportFormat::DocxWithKey:
        return QStringLiteral("Word 试卷 + 答案（答案在卷末）");
    case ExportFormat::MoodleXml:
        return QStringLiteral("Moodle XML");
    case ExportFormat::Gift:
        break;
    }
    return QStringLiteral("GIFT（只含没有图片的题）");
}

QString exportFormatSuffix(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Docx:
    case ExportFormat::DocxWithKey:
        return QStringLiteral("docx");
    case ExportFormat::MoodleXml:
        return QStringLiteral("xml");
    case ExportFormat::Gift:
        break;
    }
    return QStringLiteral("txt");
}

Result<ExportOutcome> exportQuestions(Connection &db, const QString &bank, const QList<qint64> &ids,
    ExportFormat format, const QString &output, const ExportProgress &progress)
{
    ExportOutcome outcome;
    int total = int(ids.size());
    if (ids.isEmpty()) {
        const Result<BankSize> size = bankSize(db, bank);
        if (!size)
            return size.error();
        total = size->questions;
        outcome.otherTypes = size->otherTypes;
    }
    const std::unique_ptr<ExportWriter> writer = writerFor(format, bank);
    if (const Result<void> begun = writer->begin(output); !begun)
        return begun.error();

    std::optional<Error> failure;
    int done = 0;
    const auto visit = [&](const ExportedQuestion &question) {
        if (const Result<void> added = writer->add(question); !added) {
            failure = added.error();
            return false;
        }
        ++done;
        if (progress && !progress(done, total)) {
            outcome.cancelled = true;
            return false;
        }
        return true;
    };
    if (ids.isEmpty()) {
        const Result<int> read = forEachBankQuestion(db, bank, visit);
        if (!read)
            return read.error();
    } else {
        const Result<QList<ExportedQuestion>> questions = questionsWithIds(db, ids);
        if (!questions)
            return questions.error();
        outcome.otherTypes = int(ids.size() - questions->size());
        for (const ExportedQuestion &question : *questions) {
            if (!visit(question))
                break;
        }
    }
    if (failure)
        return *failure;
    if (outcome.cancelled)
        return outcome;
    if (const Result<void> finished = writer->finish(); !finished)
        return finished.error();
    outcome.skipped = writer->skipped();
    outcome.written = done - outcome.skipped;
    return outcome;
}

QString exportOutcomeText(const ExportOutcome &outcome, const QString &bank, const QString &output)
{
    if (outcome.cancelled)
        return QStringLiteral("导出已取消，没有写出文件。");
    QString text = QStringLiteral("已把题库【%1】的%2道题导出到【%3】。")
                       .arg(bank)
                       .arg(outcome.written)
                       .arg(output);
    if (outcome.skipped > 0)
        text += QStringLiteral("\n%1道题带图片，GIFT 格式放不下，没有导出（请用 Moodle XML）。")
                    .arg(outcome.skipped);
    if (outcome.otherTypes > 0)
        text += QStringLiteral(
            "\n%1道题的题型不是单选题、多选题、判断题、填空题或应用题，没有导出。")
                    .arg(outcome.otherTypes);
    return text;
}
