#include "importing/import_preview.h"

#include "authoring/question_preparation.h"
#include "data/question_type.h"
#include "importing/near_duplicate_marks.h"
#include "importing/paper_checks.h"

#include <QPainter>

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
            texts << (isNearDuplicateWarning(code) ? question.nearDuplicateOf : warningText(code));
        return texts.join(QStringLiteral("；"));
    }
    default:
        break;
    }
    return shown(*textOf(question, column));
}

QImage previewThumbnail(const PaperQuestion &question, QSize bound, int slot)
{
    constexpr int kGap = 3;
    QList<QImage> pictures;
    for (int i = 0; i < int(question.pictures.size()); ++i) {
        if ((slot < 0 || slot == i) && !question.pictures[i].isNull()) {
            const QImage picture = QImage::fromData(question.pictures[i]);
            if (!picture.isNull())
                pictures << picture;
        }
    }
    if (pictures.isEmpty())
        return {};
    // Side by side at the bound's height, then the whole row shrunk to the bound's width.
    QList<QImage> scaled;
    int width = -kGap;
    for (const QImage &picture : std::as_const(pictures)) {
        scaled << picture.scaledToHeight(
            qMin(bound.height(), picture.height()), Qt::SmoothTransformation);
        width += scaled.last().width() + kGap;
    }
    QImage row(width, bound.height(), QImage::Format_RGB32);
    row.fill(Qt::white);
    QPainter painter(&row);
    int left = 0;
    for (const QImage &picture : std::as_const(scaled)) {
        painter.drawImage(left, (bound.height() - picture.height()) / 2, picture);
        left += picture.width() + kGap;
    }
    painter.end();
    return row.width() > bound.width()
        ? row.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : row;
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
    // Another text, answer or option may make or end a near-duplicate: the next look-up tells.
    if (column != PreviewColumn::Explanation)
        clearNearDuplicateWarnings(question);
    checkQuestion(question);
    return true;
}

bool isBlockingWarning(const QString &code)
{
    // A formula turned into text is only to be looked at; a formula object left as "[公式]" is a
    // part missing.
    static const QStringList blocking = { warning::kNoAnswer, warning::kAnswerWithoutOption,
        warning::kFewOptions, warning::kManyOptions, warning::kManyAnswers, warning::kBadPicture,
        warning::kPictureBudget, warning::kFormulaObject, warning::kAnswerWithoutQuestion };
    return blocking.contains(code);
}

QStringList blockingWarningTexts(const PaperQuestion &question)
{
    QStringList texts;
    for (const QString &code : question.warnings) {
        if (isBlockingWarning(code))
            texts << warningText(code);
    }
    return texts;
}

bool tickedByDefault(const PaperQuestion &question)
{
    return std::none_of(
        question.warnings.cbegin(), question.warnings.cend(), [](const QString &code) {
            return isBlockingWarning(code) || code == warning::kDuplicate
                || code == warning::kOnServer || code == warning::kNearDuplicate;
        });
}

QuestionKey questionKey(const PaperQuestion &question)
{
    return { preparedQuestion(question.timu), question.answer };
}
