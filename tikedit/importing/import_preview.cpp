#include "importing/import_preview.h"

#include "authoring/question_preparation.h"
#include "data/question_type.h"
#include "importing/paper_checks.h"

#include <algorithm>
#include <optional>

namespace {

const QString kLineBreak = QStringLiteral("↵");
const QString kCrLf = QStringLiteral("\r\n");

QString shown(const QString &text)
{
    return QString(text).replace(kCrLf, kLineBreak).replace(u'\n', kLineBreak);
}

QString taken(const QString &text)
{
    QString lines = text;
    lines.replace(kLineBreak, kCrLf);
    return lines.trimmed();
}

// The text a column holds; const for a const question.
template <typename Question>
auto textOf(Question &question, PreviewColumn column) -> decltype(&question.timu)
{
    switch (column) {
    case PreviewColumn::Question:
        return &question.timu;
    case PreviewColumn::Explanation:
        return &question.why0;
    case PreviewColumn::OptionA:
    case PreviewColumn::OptionB:
    case PreviewColumn::OptionC:
    case PreviewColumn::OptionD:
    case PreviewColumn::OptionE:
    case PreviewColumn::OptionF:
        return &question.options[int(column) - int(PreviewColumn::OptionA)];
    default:
        return nullptr;
    }
}

// The answer as the type stores it: letters A–F in order for a choice, A or B for 判断题, "任意"
// for the written types; nothing when the text cannot be such an answer.
std::optional<QString> normalisedAnswer(QuestionType type, const QString &text)
{
    const QString upper = text.trimmed().toUpper();
    if (type == QuestionType::FillIn || type == QuestionType::Applied)
        return upper.isEmpty() || upper == u"任意" ? std::optional<QString>(QStringLiteral("任意"))
                                                   : std::nullopt;
    QString letters;
    for (const QChar c : upper) {
        if (c >= u'A' && c <= u'F') {
            if (!letters.contains(c))
                letters += c;
        } else if (!c.isSpace() && c != u',' && c != u'、' && c != u'，') {
            return std::nullopt;
        }
    }
    std::sort(letters.begin(), letters.end());
    if (type == QuestionType::TrueFalse && letters.size() > 1)
        return std::nullopt;
    if (type == QuestionType::TrueFalse && !letters.isEmpty() && letters != u"A" && letters != u"B")
        return std::nullopt;
    return letters;
}

} // namespace

QString previewHeader(PreviewColumn column)
{
    static const char *const headers[kPreviewColumnCount] = { "导入", "题号", "题型", "题目",
        "选项A", "选项B", "选项C", "选项D", "选项E", "选项F", "答案", "解析", "图片", "警告" };
    return QString::fromUtf8(headers[int(column)]);
}

bool isEditableColumn(PreviewColumn column)
{
    return column != PreviewColumn::Tick && column != PreviewColumn::Number
        && column != PreviewColumn::Pictures && column != PreviewColumn::Warnings;
}

QString previewCell(const PaperQuestion &question, PreviewColumn column)
{
    switch (column) {
    case PreviewColumn::Tick:
        return {};
    case PreviewColumn::Number:
        return question.number;
    case PreviewColumn::Type:
        return questionTypeText(question.type);
    case PreviewColumn::Answer:
        return question.answer;
    case PreviewColumn::Pictures:
        return question.pictureCount > 0 ? QString::number(question.pictureCount) : QString();
    case PreviewColumn::Warnings: {
        QStringList texts;
        for (const QString &code : question.warnings)
            texts << warningText(code);
        return texts.join(QStringLiteral("；"));
    }
    default:
        break;
    }
    return shown(*textOf(question, column));
}

bool setPreviewCell(PaperQuestion &question, PreviewColumn column, const QString &text)
{
    if (!isEditableColumn(column))
        return false;
    if (column == PreviewColumn::Type) {
        const std::optional<QuestionType> type = questionTypeFromText(text.trimmed());
        if (!type || *type == QuestionType::None)
            return false;
        question.type = *type;
        // The stored form of the new type: 判断题 has its two options, written answers "任意".
        if (*type == QuestionType::TrueFalse) {
            question.options = { QStringLiteral("正确"), QStringLiteral("错误"), {}, {}, {}, {} };
            if (question.answer != u"A" && question.answer != u"B")
                question.answer.clear();
        } else if (*type == QuestionType::FillIn || *type == QuestionType::Applied) {
            question.answer = QStringLiteral("任意");
        } else if (question.answer == u"任意") {
            question.answer.clear();
        }
    } else if (column == PreviewColumn::Answer) {
        const std::optional<QString> answer = normalisedAnswer(question.type, text);
        if (!answer)
            return false;
        question.answer = *answer;
    } else {
        *textOf(question, column) = taken(text);
    }
    if (column == PreviewColumn::Question || column == PreviewColumn::Answer
        || column == PreviewColumn::Type)
        question.warnings.removeAll(warning::kOnServer);
    checkQuestion(question);
    return true;
}

bool tickedByDefault(const PaperQuestion &question)
{
    return !question.warnings.contains(warning::kDuplicate)
        && !question.warnings.contains(warning::kOnServer);
}

QuestionKey questionKey(const PaperQuestion &question)
{
    return { preparedQuestion(question.timu), question.answer };
}

Result<void> markOnServer(Connection &server, QList<PaperQuestion> &questions)
{
    QList<QuestionKey> keys;
    for (const PaperQuestion &question : std::as_const(questions))
        keys << questionKey(question);
    const Result<QList<bool>> found = existingQuestions(server, keys);
    if (!found)
        return found.error();
    for (int i = 0; i < questions.size(); ++i) {
        questions[i].warnings.removeAll(warning::kOnServer);
        if ((*found)[i])
            questions[i].warnings << warning::kOnServer;
    }
    return {};
}
