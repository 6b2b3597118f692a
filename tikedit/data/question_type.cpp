#include "data/question_type.h"

namespace {

constexpr std::array<QStringView, 5> kTexts
    = { u"单选题", u"多选题", u"判断题", u"填空题", u"应用题" };

} // namespace

QString questionTypeText(QuestionType type)
{
    for (std::size_t i = 0; i < kQuestionTypes.size(); ++i) {
        if (kQuestionTypes[i] == type)
            return kTexts[i].toString();
    }
    return QString();
}

std::optional<QuestionType> questionTypeFromText(QStringView text)
{
    if (text.isEmpty())
        return QuestionType::None;
    for (std::size_t i = 0; i < kTexts.size(); ++i) {
        if (text == kTexts[i])
            return kQuestionTypes[i];
    }
    return std::nullopt;
}

const QStringList &questionTypeTexts()
{
    static const QStringList texts = [] {
        QStringList list;
        for (const QStringView text : kTexts)
            list << text.toString();
        return list;
    }();
    return texts;
}

bool isChoiceType(QuestionType type)
{
    return type == QuestionType::Single || type == QuestionType::Multiple;
}
