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
    return code;
}
