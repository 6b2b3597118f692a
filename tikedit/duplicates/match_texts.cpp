#include "duplicates/match_texts.h"

namespace {

constexpr int kShownCharacters = 20;

QString percent(double score)
{
    return QString::number(qRound(score * 100)) + u'%';
}

} // namespace

QString otherQuestionName(const DuplicateMatch &match)
{
    QString start = match.question.simplified();
    if (start.size() > kShownCharacters)
        start = start.left(kShownCharacters) + QStringLiteral("…");
    return QStringLiteral("题库【%1】序号 %2 的题“%3”")
        .arg(match.mantype)
        .arg(match.id2)
        .arg(start);
}

QString submitQuestionText(const DuplicateMatch &match)
{
    if (match.kind == MatchKind::AnswerConflict)
        return QStringLiteral(
            "【提醒】这道题与%1的题目和选项相同，答案却不同：两道题中必有一道答案有误。"
            "选【是】仍然提交；选【否】不提交，先核对答案。")
            .arg(otherQuestionName(match));
    return QStringLiteral("【提醒】这道题与%1几乎相同（相似度 %2），很可能已经添加过。"
                          "选【是】仍然提交；选【否】不提交。")
        .arg(otherQuestionName(match), percent(match.score));
}

QString similarLine(const DuplicateMatch &match)
{
    return QStringLiteral("相似的题：%1（相似度 %2）")
        .arg(otherQuestionName(match), percent(match.score));
}

QString importNote(const DuplicateMatch &match)
{
    switch (match.kind) {
    case MatchKind::Duplicate:
        return QStringLiteral("与%1重复").arg(otherQuestionName(match));
    case MatchKind::AnswerConflict:
        return QStringLiteral("与%1题目相同而答案不同").arg(otherQuestionName(match));
    case MatchKind::Similar:
        break;
    }
    return QStringLiteral("与%1相似").arg(otherQuestionName(match));
}
