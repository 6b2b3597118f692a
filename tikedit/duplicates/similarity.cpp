#include "duplicates/similarity.h"

#include "duplicates/shingles.h"

#include <QStringView>

#include <algorithm>
#include <vector>

namespace {

// Characters that carry a question's meaning however they change: digits, Latin letters (units,
// formulas, variables), Greek letters, signs, negations and Chinese numerals.
constexpr QStringView kNegationsAndNumerals
    = u"不没非无未否莫勿别毋零〇一二三四五六七八九十百千万亿两半几";
constexpr QStringView kSigns = u"+-*/=<>^%±×÷≤≥≠≈∠°℃‰√π∞∑∫";
// Unit prefixes, which change a quantity when added or dropped ("米" → "厘米").
constexpr QStringView kUnitPrefixes = u"厘毫千微纳兆";

// Characters of one group replace each other only to say something else: a counterpart
// (大/小, 增/减, 串/并), another unit, element or direction. Any other slip of one character is
// taken for a typo.
constexpr QStringView kCounterparts[] = { u"大小", u"多少", u"高低", u"上下", u"左右", u"前后",
    u"增减", u"升降", u"正负倒", u"加减", u"乘除", u"内外里", u"快慢", u"冷热", u"强弱", u"轻重",
    u"远近", u"深浅", u"厚薄", u"早晚", u"新旧", u"男女", u"阴阳", u"雌雄", u"真假", u"对错",
    u"是否", u"东西南北", u"长短宽窄", u"开关", u"进出退入", u"买卖", u"收支放", u"盈亏", u"胜败负",
    u"得失", u"首末", u"始终", u"先后", u"凸凹", u"粗细", u"难易", u"奇偶", u"有无", u"能否",
    u"同异", u"黑白", u"明暗", u"顺逆", u"吸放", u"串并", u"实虚", u"酸碱", u"单双", u"动植",
    u"父母", u"涨跌", u"攻守", u"主次客", u"直间", u"纵横", u"经纬", u"春夏秋冬", u"甲乙丙丁",
    u"锐钝直", u"质合", u"最较", u"摄华", u"日月年周天时分秒", u"米克升吨斤瓦伏安欧焦帕牛赫度",
    u"金银铜铁铝锌钠钾钙镁汞", u"氧氢氮碳硫磷氯氦", u"红橙黄绿青蓝紫" };

bool isStrict(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'))
        return true;
    if (u >= 0x0370 && u <= 0x03FF) // Greek: angles, constants, variables
        return true;
    return kSigns.contains(c) || kNegationsAndNumerals.contains(c);
}

bool counterparts(QChar a, QChar b)
{
    for (const QStringView group : kCounterparts) {
        if (group.contains(a) && group.contains(b))
            return true;
    }
    return false;
}

// Whether changing a into b (a null QChar for an insertion or deletion) can be a typo.
bool couldBeTypo(QChar a, QChar b)
{
    if ((!a.isNull() && isStrict(a)) || (!b.isNull() && isStrict(b)))
        return false;
    if (a.isNull() || b.isNull())
        return !kUnitPrefixes.contains(a.isNull() ? b : a);
    return !counterparts(a, b);
}

int allowedTypos(qsizetype length)
{
    if (length < 12)
        return 0;
    return int(std::min<qsizetype>(3, 1 + (length - 12) / 48));
}

bool answerUnknown(const QStringList &answer)
{
    for (const QString &part : answer) {
        if (!part.isEmpty() && part != u"任意")
            return false;
    }
    return true;
}

// The banded Levenshtein table of a and b: cell (i, j) for |i − j| ≤ bound, beyond it
// bound + 1.
class BandedDistance
{
public:
    BandedDistance(QStringView a, QStringView b, int bound)
        : m_bound(bound)
        , m_width(2 * bound + 1)
        , m_cells(size_t((a.size() + 1) * m_width), bound + 1)
    {
        const int beyond = bound + 1;
        for (qsizetype j = 0; j <= std::min<qsizetype>(b.size(), bound); ++j)
            set(0, j, int(j));
        for (qsizetype i = 1; i <= a.size(); ++i) {
            if (i <= bound)
                set(i, 0, int(i));
            const qsizetype from = std::max<qsizetype>(1, i - bound);
            const qsizetype to = std::min<qsizetype>(b.size(), i + bound);
            for (qsizetype j = from; j <= to; ++j) {
                const int value = std::min({ at(i - 1, j - 1) + (a[i - 1] == b[j - 1] ? 0 : 1),
                    at(i - 1, j) + 1, at(i, j - 1) + 1, beyond });
                set(i, j, value);
            }
        }
    }

    int at(qsizetype i, qsizetype j) const
    {
        const qsizetype column = j - i + m_bound;
        if (column < 0 || column >= m_width)
            return m_bound + 1;
        return m_cells[size_t(i * m_width + column)];
    }

private:
    void set(qsizetype i, qsizetype j, int value)
    {
        const qsizetype column = j - i + m_bound;
        if (column >= 0 && column < m_width)
            m_cells[size_t(i * m_width + column)] = value;
    }

    int m_bound;
    qsizetype m_width;
    std::vector<int> m_cells;
};

} // namespace

QString matchKindCode(MatchKind kind)
{
    switch (kind) {
    case MatchKind::Duplicate:
        return QStringLiteral("duplicate");
    case MatchKind::AnswerConflict:
        return QStringLiteral("answer-conflict");
    case MatchKind::Similar:
        break;
    }
    return QStringLiteral("similar");
}

int editDistanceWithin(QStringView a, QStringView b, int bound)
{
    if (std::abs(a.size() - b.size()) > bound)
        return bound + 1;
    return BandedDistance(a, b, bound).at(a.size(), b.size());
}

bool sameStem(QStringView a, QStringView b)
{
    if (a == b)
        return true;
    const int typos = allowedTypos(std::min(a.size(), b.size()));
    if (typos == 0 || std::abs(a.size() - b.size()) > typos)
        return false;
    const BandedDistance distance(a, b, typos);
    qsizetype i = a.size();
    qsizetype j = b.size();
    if (distance.at(i, j) > typos)
        return false;
    // Walk one cheapest alignment back and look at every character it changes.
    while (i > 0 || j > 0) {
        const int here = distance.at(i, j);
        if (i > 0 && j > 0 && a[i - 1] == b[j - 1] && distance.at(i - 1, j - 1) == here) {
            --i;
            --j;
        } else if (i > 0 && j > 0 && distance.at(i - 1, j - 1) + 1 == here) {
            if (!couldBeTypo(a[i - 1], b[j - 1]))
                return false;
            --i;
            --j;
        } else if (i > 0 && distance.at(i - 1, j) + 1 == here) {
            if (!couldBeTypo(a[i - 1], QChar()))
                return false;
            --i;
        } else {
            if (!couldBeTypo(QChar(), b[j - 1]))
                return false;
            --j;
        }
    }
    return true;
}

Comparison compareQuestions(const NormalisedQuestion &a, const QList<quint64> &shinglesA,
    const NormalisedQuestion &b, const QList<quint64> &shinglesB)
{
    Comparison comparison;
    comparison.score = jaccard(shinglesA, shinglesB);
    if (a.options == b.options && sameStem(a.stem, b.stem)) {
        const bool sameAnswer
            = a.answer == b.answer || answerUnknown(a.answer) || answerUnknown(b.answer);
        comparison.kind = sameAnswer ? MatchKind::Duplicate : MatchKind::AnswerConflict;
    } else if (comparison.score >= kSimilarThreshold) {
        comparison.kind = MatchKind::Similar;
    }
    return comparison;
}
