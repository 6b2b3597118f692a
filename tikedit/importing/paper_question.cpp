#include "importing/paper_question.h"

QString warningText(const QString &code)
{
    if (code == warning::kNoAnswer)
        return QStringLiteral("没有答案");
    if (code == warning::kAnswerWithoutOption)
        return QStringLiteral("答案里的字母没有对应的选项");
    if (code == warning::kFewOptions)
        return QStringLiteral("选择题不到两个选项");
    if (code == warning::kManyOptions)
        return QStringLiteral("选项超过六个（G 以后的没有导入）");
    if (code == warning::kManyAnswers)
        return QStringLiteral("单选题有几个答案字母");
    if (code == warning::kBadPicture)
        return QStringLiteral("有图片读不出来（没有导入）");
    if (code == warning::kDuplicate)
        return QStringLiteral("与本文档前面的题目重复");
    if (code == warning::kOnServer)
        return QStringLiteral("服务器上已有这道题");
    if (code == warning::kPictureBudget)
        return QStringLiteral("图片太大太多，超出一份试卷可读的总量（没有导入）");
    if (code == warning::kFormula)
        return QStringLiteral("有公式（已转成文字，请核对）");
    if (code == warning::kFormulaObject)
        return QStringLiteral("有读不出来的公式对象（以“[公式]”标出，请对照原卷补上）");
    if (code == warning::kAnswerWithoutQuestion)
        return QStringLiteral("答案与题号对不上，请核对");
    return code;
}
