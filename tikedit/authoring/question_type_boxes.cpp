#include "authoring/question_type_boxes.h"

namespace {

QString howToAdd(const QString &typeText)
{
    return typeText
        + QStringLiteral("添加方式：请把答案保存在选项A-F，或参考条款，如果是截图也保存在选项A。"
                         "题目如果非单选文字，也可以截图保存在题目里。");
}

} // namespace

TypeTickEffect typeTickEffect(QuestionType type)
{
    TypeTickEffect effect;
    switch (type) {
    case QuestionType::None:
    case QuestionType::Single:
    case QuestionType::Multiple:
        break;
    case QuestionType::TrueFalse:
        effect.clearQuestion = true;
        effect.why0 = QStringLiteral("--");
        effect.options[0] = QStringLiteral("正确");
        effect.options[1] = QStringLiteral("错误");
        effect.showRowsEF = false;
        break;
    case QuestionType::FillIn:
    case QuestionType::Applied:
        effect.message = howToAdd(questionTypeText(type));
        effect.clearQuestion = true;
        effect.answer = QStringLiteral("任意");
        effect.why0 = QStringLiteral("--");
        break;
    }
    return effect;
}
