#include "authoring/question_type_boxes.h"

namespace {

QString howToAdd(const QString &typeText)
{
    return typeText
        + QStringLiteral("添加方式：请把答案保存在选项A-F，或参考条款，如果是截图也保存在选项A。"
                         "题目如果非单选文字，也可以截图保存在题目里。");
}

} // namespace

TypeTickEffect typeTickEffect(TickedType type)
{
    TypeTickEffect effect;
    switch (type) {
    case TickedType::None:
    case TickedType::Single:
    case TickedType::Multiple:
        break;
    case TickedType::TrueFalse:
        effect.clearQuestion = true;
        effect.why0 = QStringLiteral("--");
        effect.options[0] = QStringLiteral("正确");
        effect.options[1] = QStringLiteral("错误");
        effect.showRowsEF = false;
        break;
    case TickedType::FillIn:
    case TickedType::Applied:
        effect.message = howToAdd(tickedTypeText(type));
        effect.clearQuestion = true;
        effect.answer = QStringLiteral("任意");
        effect.why0 = QStringLiteral("--");
        break;
    }
    return effect;
}
