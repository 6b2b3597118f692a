// The near-duplicate check on generated banks. A local database of 100,000 questions (seven
// subjects; stems of 15 to 200 characters; 40 % from templates that differ only in their
// numbers) and 1,000 probes: 500 re-typed copies (width, punctuation, blanks, numbering, option
// order, the answer in the bracket, a typo in some long stems), 200 new questions, 200 copies
// with another number and 100 with another answer. Prints the index build time, the lookup time
// per question, recall and precision of duplicate + answer-conflict against the generator's own
// labels, and as anchor the exact-match check the submit makes (QUESTION and answer by LIKE).
//
// With the QUELVO_PG_* variables of scripts/pg-start it also checks a 500-question paper
// against a server of 100,000 questions through latency-proxy at a 20 ms round trip: filling
// the cache from empty, the paper's check on a filled cache (one query for new ids), and as
// anchor the import's exact-match check of the same paper in one statement.

#include "authoring/question_preparation.h"
#include "data/query.h"
#include "data/row_batches.h"
#include "duplicates/duplicate_check.h"
#include "duplicates/duplicate_index.h"
#include "duplicates/normalisation.h"
#include "duplicates/shingles.h"
#include "importing/question_keys.h"
#include "latency_link.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using namespace latency_link;

constexpr int kQuestions = 100000;
constexpr int kRetyped = 500;
constexpr int kNew = 200;
constexpr int kOtherNumber = 200;
constexpr int kOtherAnswer = 100;
constexpr int kPaper = 500;

// A generated question and what makes it itself: questions with the same key are the same
// question (whatever their answers).
struct Generated
{
    QString bank;
    QuestionText text;
    QString key;
};

QString keyOf(const QuestionText &text)
{
    QStringList options;
    for (const QString &option : text.options) {
        if (!option.isEmpty())
            options << option;
    }
    options.sort();
    return text.timu + u'\x1f' + options.join(u'\x1e');
}

class Generator
{
public:
    explicit Generator(quint32 seed)
        : m_random(seed)
    { }

    Generated question()
    {
        const int subject = pick(int(kSubjects.size()));
        return m_random.bounded(10) < 4 ? templated(subject) : composed(subject);
    }

    int bounded(int n) { return int(m_random.bounded(n)); }
    int pick(int n) { return bounded(n); }
    template <typename T> const T &pickFrom(const QList<T> &list)
    {
        return list[pick(int(list.size()))];
    }

private:
    struct Subject
    {
        QString bank;
        QStringList openings;
        QStringList middles;
        QStringList endings;
        QStringList options;
    };

    Generated finish(const QString &bank, const QString &stem, QStringList options, int answer)
    {
        Generated generated;
        generated.bank = bank;
        generated.text.type = QuestionType::Single;
        generated.text.timu = preparedQuestion(stem);
        for (int i = 0; i < options.size() && i < 6; ++i)
            generated.text.options[i] = options[i];
        generated.text.answer = QString(QChar(u'A' + answer));
        generated.key = keyOf(generated.text);
        return generated;
    }

    Generated templated(int subject)
    {
        const int a = 2 + pick(198);
        const int b = 2 + pick(98);
        const int c = 1 + pick(50);
        QString stem;
        QStringList options;
        switch (pick(6)) {
        case 0:
            stem = QStringLiteral(
                "一个长方形的长是%1厘米，宽是%2厘米，它的面积是多少平方厘米？（ ）")
                       .arg(a)
                       .arg(b);
            options = { QString::number(a * b), QString::number(2 * (a + b)),
                QString::number(a + b), QString::number(a * b * 2) };
            break;
        case 1:
            stem = QStringLiteral(
                "一辆汽车以%1米每秒的速度在平直公路上匀速行驶了%2秒，它通过的路程是多少米？（ ）")
                       .arg(b)
                       .arg(a);
            options = { QString::number(a * b), QString::number(a + b), QString::number(a * b / 2),
                QString::number(a * b + c) };
            break;
        case 2:
            stem = QStringLiteral(
                "电阻为%1Ω的导体两端加上%2V的电压时，通过它的电流是多少安？若电压增加%"
                "3V，电流又是多少？（ ）")
                       .arg(b)
                       .arg(a)
                       .arg(c);
            options = { QStringLiteral("%1/%2 A").arg(a).arg(b), QStringLiteral("%1 A").arg(a * b),
                QStringLiteral("%1/%2 A").arg(a + c).arg(b), QStringLiteral("%1 A").arg(a + b) };
            break;
        case 3:
            stem = QStringLiteral(
                "配制%1克溶质质量分数为%2%的氯化钠溶液，需要氯化钠和水各多少克？（ ）")
                       .arg(a * 10)
                       .arg(b % 40 + 1);
            options = { QStringLiteral("%1克和%2克").arg(a).arg(a * 9),
                QStringLiteral("%1克和%2克").arg(b).arg(a * 10 - b),
                QStringLiteral("%1克和%2克").arg(c).arg(a * 10 - c), QStringLiteral("无法计算") };
            break;
        case 4:
            stem = QStringLiteral("解方程：%1x+%2=%3，x的值是（ ）").arg(b).arg(c).arg(a * b + c);
            options = { QString::number(a), QString::number(a + 1), QString::number(a - 1),
                QString::number(b) };
            break;
        default:
            stem = QStringLiteral("某班有学生%1人，其中男生比女生多%2人，这个班有女生多少人？（ ）")
                       .arg(2 * a + 2 * c)
                       .arg(2 * c);
            options = { QString::number(a), QString::number(a + c), QString::number(a + 2 * c),
                QString::number(2 * a) };
            break;
        }
        return finish(kSubjects[subject].bank, stem, options, 0);
    }

    // A stem in the subject's words: its opening, a run of words (long in one of ten questions,
    // as a reading passage is) broken by commas, its ending; options of two to four words.
    Generated composed(int subject)
    {
        const Subject &s = kSubjects[subject];
        const QStringList &words = wordsOf(subject);
        QString stem = pickFrom(s.openings) + QStringLiteral("，");
        const int count = pick(10) == 0 ? 40 + pick(40) : 4 + pick(16);
        for (int i = 0; i < count; ++i) {
            stem += pickFrom(words);
            if (i % 5 == 4 && i + 1 < count)
                stem += QStringLiteral("，");
        }
        stem += QStringLiteral("，") + pickFrom(s.endings);
        QStringList options;
        while (options.size() < 4) {
            QString option = pick(3) == 0 ? pickFrom(s.options) : QString();
            for (int i = 1 + pick(3); i > 0; --i)
                option += pickFrom(words);
            if (!options.contains(option))
                options << option;
        }
        return finish(s.bank, stem, options, pick(4));
    }

    // The two-character words of a subject's phrases.
    const QStringList &wordsOf(int subject)
    {
        if (m_words.isEmpty()) {
            for (const Subject &s : kSubjects) {
                QSet<QString> words;
                for (const QStringList *list : { &s.openings, &s.middles, &s.options }) {
                    for (const QString &phrase : *list) {
                        for (qsizetype i = 0; i + 2 <= phrase.size(); ++i) {
                            const QString word = phrase.mid(i, 2);
                            if (word[0].unicode() >= 0x4E00 && word[1].unicode() >= 0x4E00)
                                words.insert(word);
                        }
                    }
                }
                QStringList sorted = words.values();
                sorted.sort();
                m_words << sorted;
            }
        }
        return m_words[subject];
    }

    QList<QStringList> m_words;
    QRandomGenerator m_random;

    const QList<Subject> kSubjects {
        { QStringLiteral("初中物理"),
            { QStringLiteral("在探究凸透镜成像规律的实验中"), QStringLiteral("关于声现象"),
                QStringLiteral("小明用弹簧测力计拉着木块在水平桌面上运动"),
                QStringLiteral("下列关于惯性的说法"), QStringLiteral("如图所示的电路中"),
                QStringLiteral("冬天，人们常用热水袋取暖") },
            { QStringLiteral("他先将蜡烛放在光具座上"), QStringLiteral("闭合开关后灯泡发光"),
                QStringLiteral("声音是由物体的振动产生的"),
                QStringLiteral("物体保持原来运动状态的性质"),
                QStringLiteral("测力计的示数保持不变"), QStringLiteral("电流表和电压表均有示数"),
                QStringLiteral("水的比热容较大"), QStringLiteral("滑动变阻器的滑片向右移动"),
                QStringLiteral("光从空气斜射入水中时发生折射"),
                QStringLiteral("木块受到的摩擦力方向水平向左") },
            { QStringLiteral("下列判断正确的是（ ）"), QStringLiteral("这是因为（ ）"),
                QStringLiteral("以下说法中错误的是（ ）"),
                QStringLiteral("由此可以得出的结论是（ ）") },
            { QStringLiteral("成倒立缩小的实像"), QStringLiteral("音调由频率决定"),
                QStringLiteral("惯性是一种力"), QStringLiteral("电流表示数变大"),
                QStringLiteral("水的内能减少"), QStringLiteral("折射角小于入射角"),
                QStringLiteral("摩擦力与拉力是一对平衡力"), QStringLiteral("电压表示数变小"),
                QStringLiteral("声音不能在真空中传播"),
                QStringLiteral("物体的质量越大惯性越大") } },
        { QStringLiteral("初中化学"),
            { QStringLiteral("下列物质的用途中"), QStringLiteral("实验室用高锰酸钾制取氧气时"),
                QStringLiteral("关于水的组成"), QStringLiteral("将铁钉放入硫酸铜溶液中"),
                QStringLiteral("下列关于燃烧与灭火的说法") },
            { QStringLiteral("试管口应略向下倾斜"), QStringLiteral("铁钉表面有红色物质析出"),
                QStringLiteral("电解水时正极产生的气体能使带火星的木条复燃"),
                QStringLiteral("可燃物的温度必须达到着火点"),
                QStringLiteral("溶液由蓝色逐渐变为浅绿色"), QStringLiteral("用排水法收集气体"),
                QStringLiteral("氢气在空气中燃烧产生淡蓝色火焰"),
                QStringLiteral("二氧化碳能使澄清石灰水变浑浊") },
            { QStringLiteral("下列说法正确的是（ ）"), QStringLiteral("其中利用化学性质的是（ ）"),
                QStringLiteral("下列操作不正确的是（ ）") },
            { QStringLiteral("氧气用于医疗急救"), QStringLiteral("干冰用于人工降雨"),
                QStringLiteral("水是由氢元素和氧元素组成的"), QStringLiteral("铁的活动性比铜强"),
                QStringLiteral("用水灭火是降低了可燃物的着火点"),
                QStringLiteral("先熄灭酒精灯再移出导管"), QStringLiteral("铜丝用作导线"),
                QStringLiteral("稀有气体用作保护气") } },
        { QStringLiteral("初中生物"),
            { QStringLiteral("在观察洋葱鳞片叶内表皮细胞的实验中"),
                QStringLiteral("关于人体的消化系统"), QStringLiteral("绿色植物在生物圈中的作用"),
                QStringLiteral("下列关于遗传和变异的叙述") },
            { QStringLiteral("制作临时装片时要先在载玻片中央滴一滴清水"),
                QStringLiteral("小肠是消化和吸收的主要场所"),
                QStringLiteral("光合作用吸收二氧化碳并释放氧气"),
                QStringLiteral("基因控制生物的性状"),
                QStringLiteral("显微镜的放大倍数越大看到的细胞数目越少"),
                QStringLiteral("胆汁中不含消化酶"), QStringLiteral("蒸腾作用参与了生物圈的水循环"),
                QStringLiteral("变异分为可遗传的变异和不可遗传的变异") },
            { QStringLiteral("下列叙述正确的是（ ）"), QStringLiteral("其中错误的一项是（ ）"),
                QStringLiteral("对此解释合理的是（ ）") },
            { QStringLiteral("细胞核是遗传的控制中心"), QStringLiteral("胃能初步消化蛋白质"),
                QStringLiteral("叶绿体是光合作用的场所"), QStringLiteral("性状都是由基因决定的"),
                QStringLiteral("所有变异都能遗传给后代"), QStringLiteral("淀粉在口腔中开始被消化"),
                QStringLiteral("细胞膜能控制物质进出"), QStringLiteral("气孔是气体交换的窗口") } },
        { QStringLiteral("初中地理"),
            { QStringLiteral("读我国某地区的等高线地形图"), QStringLiteral("关于我国的气候特征"),
                QStringLiteral("地球的自转和公转"), QStringLiteral("下列关于世界人口的叙述") },
            { QStringLiteral("等高线密集的地方坡度较陡"), QStringLiteral("冬季南北温差很大"),
                QStringLiteral("夏季普遍高温"), QStringLiteral("地球自西向东自转"),
                QStringLiteral("季风气候显著"), QStringLiteral("人口增长过快会带来一系列问题"),
                QStringLiteral("河流多发源于西部山区"),
                QStringLiteral("昼夜交替是地球自转产生的") },
            { QStringLiteral("下列说法正确的是（ ）"), QStringLiteral("由图可知（ ）"),
                QStringLiteral("判断正确的是（ ）") },
            { QStringLiteral("山脊处等高线向低处凸出"), QStringLiteral("我国东部地区降水较多"),
                QStringLiteral("四季变化是地球公转产生的"), QStringLiteral("亚洲是人口最多的大洲"),
                QStringLiteral("我国地势西高东低"), QStringLiteral("赤道附近终年高温"),
                QStringLiteral("人口越多越好"), QStringLiteral("陡崖处等高线重合") } },
        { QStringLiteral("中国历史"),
            { QStringLiteral("秦始皇统一六国后"), QStringLiteral("鸦片战争以后"),
                QStringLiteral("唐朝时期"), QStringLiteral("关于辛亥革命的历史意义") },
            { QStringLiteral("统一了文字、货币和度量衡"),
                QStringLiteral("中国开始沦为半殖民地半封建社会"),
                QStringLiteral("经济繁荣，对外交往频繁"),
                QStringLiteral("推翻了统治中国两千多年的君主专制制度"),
                QStringLiteral("实行郡县制"), QStringLiteral("签订了不平等条约"),
                QStringLiteral("出现了开明的政治局面"), QStringLiteral("民主共和观念深入人心") },
            { QStringLiteral("这说明（ ）"), QStringLiteral("下列史实正确的是（ ）"),
                QStringLiteral("对此理解正确的是（ ）") },
            { QStringLiteral("加强了中央集权"), QStringLiteral("促进了民族融合"),
                QStringLiteral("中国的社会性质发生了变化"), QStringLiteral("结束了封建君主专制"),
                QStringLiteral("推动了文化交流"), QStringLiteral("巩固了国家统一"),
                QStringLiteral("完成了反帝反封建的任务"), QStringLiteral("开创了新的时代") } },
        { QStringLiteral("小学数学"),
            { QStringLiteral("下面的说法中"), QStringLiteral("用简便方法计算时"),
                QStringLiteral("把一个圆平均分成若干份"), QStringLiteral("关于分数的意义") },
            { QStringLiteral("可以拼成一个近似的长方形"), QStringLiteral("先算括号里面的"),
                QStringLiteral("分母相同的分数比较大小"), QStringLiteral("运用乘法分配律"),
                QStringLiteral("圆的周长是直径的π倍"), QStringLiteral("单位“1”可以是一个整体"),
                QStringLiteral("约分后分数的大小不变"),
                QStringLiteral("长方形的周长等于长加宽的和乘二") },
            { QStringLiteral("正确的是（ ）"), QStringLiteral("错误的是（ ）"),
                QStringLiteral("下列选项符合的是（ ）") },
            { QStringLiteral("分子大的分数大"), QStringLiteral("圆的面积等于πr²"),
                QStringLiteral("所有的质数都是奇数"), QStringLiteral("真分数都小于1"),
                QStringLiteral("两个锐角的和一定是钝角"), QStringLiteral("平行四边形有四条对称轴"),
                QStringLiteral("0是最小的自然数"), QStringLiteral("三角形的内角和是180°") } },
        { QStringLiteral("高中语文"),
            { QStringLiteral("阅读下面的文字，完成题目。"), QStringLiteral("下列各句中"),
                QStringLiteral("下列对课文内容的理解"), QStringLiteral("关于这首诗的赏析") },
            { QStringLiteral("春天的风温柔地吹过田野"),
                QStringLiteral("作者借景抒情表达了思乡之情"), QStringLiteral("加点的成语使用恰当"),
                QStringLiteral("诗人运用了比喻和拟人的修辞手法"),
                QStringLiteral("文章以时间为线索展开叙述"),
                QStringLiteral("这段话表现了人物坚强的性格"), QStringLiteral("语言朴素自然"),
                QStringLiteral("结尾照应开头，结构严谨") },
            { QStringLiteral("不正确的一项是（ ）"), QStringLiteral("最恰当的一项是（ ）"),
                QStringLiteral("理解正确的一项是（ ）") },
            { QStringLiteral("运用了对比的手法"), QStringLiteral("表达了作者的爱国之情"),
                QStringLiteral("首联写景，颔联抒情"), QStringLiteral("语言生动形象"),
                QStringLiteral("使用了倒装句"), QStringLiteral("突出了人物的心理活动"),
                QStringLiteral("情景交融"), QStringLiteral("以小见大") } },
    };
};

// Full-width forms of ASCII letters, digits and signs.
QString fullWidth(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c.unicode() > 0x20 && c.unicode() < 0x7F)
            c = QChar(c.unicode() - 0x20 + 0xFF00);
    }
    return out;
}

QString swapPunctuation(QString text)
{
    text.replace(QStringLiteral("，"), QStringLiteral(","));
    text.replace(QStringLiteral("？"), QStringLiteral("?"));
    text.replace(QStringLiteral("（"), QStringLiteral("("));
    text.replace(QStringLiteral("）"), QStringLiteral(")"));
    text.replace(QStringLiteral("："), QStringLiteral(":"));
    return text;
}

QString withBlanks(QString text, Generator &random)
{
    for (int i = random.bounded(3); i >= 0; --i)
        text.insert(random.bounded(int(text.size())),
            random.bounded(2) ? QStringLiteral(" ") : QStringLiteral("\r\n"));
    return text;
}

// One mistyped character of a stem, as a typist's slip: any character may be hit.
QString withTypo(QString text, Generator &random)
{
    static const QString slips = QStringLiteral("的地得在再做作已以象像那哪即既");
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int at = random.bounded(int(text.size()));
        if (text[at].unicode() >= 0x4E00 && text[at].unicode() <= 0x9FFF) {
            QChar slip = slips[random.bounded(int(slips.size()))];
            if (slip == text[at])
                continue;
            text[at] = slip;
            return text;
        }
    }
    return text;
}

QuestionText retyped(const QuestionText &source, Generator &random)
{
    QuestionText text = source;
    const int changes = 1 + random.bounded(0x7F);
    if (changes & 1)
        text.timu = fullWidth(text.timu);
    if (changes & 2)
        text.timu = swapPunctuation(text.timu);
    if (changes & 4)
        text.timu = withBlanks(text.timu, random);
    if (changes & 8)
        text.timu = QStringLiteral("%1．").arg(1 + random.bounded(40)) + text.timu;
    if (changes & 16) {
        // Options in another order; the answer follows its option.
        std::array<int, 4> order { 0, 1, 2, 3 };
        for (int i = 3; i > 0; --i)
            std::swap(order[size_t(i)], order[size_t(random.bounded(i + 1))]);
        const int answer = source.answer[0].unicode() - u'A';
        for (int i = 0; i < 4; ++i) {
            text.options[size_t(i)] = source.options[size_t(order[size_t(i)])];
            if (order[size_t(i)] == answer)
                text.answer = QString(QChar(u'A' + i));
        }
    }
    if (changes & 32)
        text.timu.replace(QStringLiteral("（ ）"), QStringLiteral("（ %1 ）").arg(text.answer));
    if ((changes & 64) && source.timu.size() >= 40)
        text.timu = withTypo(text.timu, random);
    if (random.bounded(4) == 0) {
        for (int i = 0; i < 4; ++i)
            text.options[size_t(i)]
                = QStringLiteral("%1．").arg(QChar(u'A' + i)) + text.options[size_t(i)];
    }
    text.timu = preparedQuestion(text.timu);
    return text;
}

// The same question with one of its numbers changed, or std::nullopt when it has none.
std::optional<QuestionText> otherNumber(const QuestionText &source, Generator &random)
{
    QList<qsizetype> digits;
    for (qsizetype i = 0; i < source.timu.size(); ++i) {
        if (source.timu[i].isDigit()
            && (i + 1 == source.timu.size() || !source.timu[i + 1].isDigit()))
            digits << i;
    }
    if (digits.isEmpty())
        return std::nullopt;
    QuestionText text = source;
    const qsizetype at = digits[random.bounded(int(digits.size()))];
    text.timu[at] = QChar(u'0' + (source.timu[at].unicode() - u'0' + 1 + random.bounded(8)) % 10);
    return text;
}

struct Probe
{
    QuestionText text;
    QString key;
    int source = -1; // the question it was made from
};

double pairScore(const QuestionText &a, const QuestionText &b)
{
    const NormalisedQuestion na = normalisedQuestion(a);
    const NormalisedQuestion nb = normalisedQuestion(b);
    return jaccard(questionShingles(na), questionShingles(nb));
}

QString percentiles(QList<double> scores)
{
    if (scores.isEmpty())
        return QStringLiteral("-");
    std::sort(scores.begin(), scores.end());
    const auto at = [&](double p) { return scores[qsizetype(p * (scores.size() - 1))]; };
    return QStringLiteral("5 % %1, median %2, 95 % %3, max %4")
        .arg(at(0.05), 0, 'f', 2)
        .arg(at(0.5), 0, 'f', 2)
        .arg(at(0.95), 0, 'f', 2)
        .arg(scores.last(), 0, 'f', 2);
}

struct Quality
{
    int probesWithTruth = 0;
    int found = 0;
    int reported = 0;
    int right = 0;

    double recall() const { return probesWithTruth ? 100.0 * found / probesWithTruth : 100; }
    double precision() const { return reported ? 100.0 * right / reported : 100; }
};

Quality judge(const QList<Probe> &probes, const QHash<QString, QSet<qint64>> &truth,
    const QList<QSet<qint64>> &reportedIds)
{
    Quality quality;
    for (qsizetype i = 0; i < probes.size(); ++i) {
        const QSet<qint64> same = truth.value(probes[i].key);
        if (!same.isEmpty()) {
            ++quality.probesWithTruth;
            quality.found += reportedIds[i].intersects(same);
        }
        quality.reported += int(reportedIds[i].size());
        for (const qint64 id : reportedIds[i])
            quality.right += same.contains(id);
    }
    return quality;
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

const QStringList kColumns { QStringLiteral("mantype"), QStringLiteral("QUESTION"),
    QStringLiteral("Qtype"), QStringLiteral("answer"), QStringLiteral("SA"), QStringLiteral("SB"),
    QStringLiteral("SC"), QStringLiteral("SD"), QStringLiteral("SE"), QStringLiteral("SF"),
    QStringLiteral("id2") };

Result<int> insertQuestions(Connection &db, const QList<Generated> &questions)
{
    QList<QVariantList> rows;
    rows.reserve(questions.size());
    int number = 0;
    for (const Generated &question : questions) {
        QVariantList row { question.bank, question.text.timu, QStringLiteral("单选题"),
            question.text.answer };
        for (const QString &option : question.text.options)
            row << QString(option.isNull() ? QStringLiteral("") : option);
        row << ++number % 30000;
        rows << row;
    }
    Result<Transaction> transaction = Transaction::begin(db);
    if (!transaction)
        return transaction.error();
    const Result<int> written = insertRowBatches(db, QStringLiteral("timu"), kColumns, rows);
    if (!written)
        return written;
    if (Result<void> committed = transaction->commit(); !committed)
        return committed.error();
    return written;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    const QString localFile = home.filePath(QStringLiteral("anguidb.sqlite"));

    Generator generator(20270102);
    QList<Generated> questions;
    QHash<QString, QSet<qint64>> truth;
    questions.reserve(kQuestions);
    for (int i = 0; i < kQuestions; ++i) {
        questions << generator.question();
        truth[questions.last().key].insert(i + 1); // ids follow the insert order
    }
    {
        OpenOptions options;
        options.createSqliteFile = true;
        Result<Connection> local = Connection::open(QStringLiteral("sqlite:") + localFile, options);
        if (!local || !applySchema(*local) || !insertQuestions(*local, questions)) {
            QTextStream(stderr) << "could not write the local database" << Qt::endl;
            return 1;
        }
    }

    QList<Probe> probes;
    for (int i = 0; i < kRetyped; ++i) {
        const int from = generator.bounded(kQuestions);
        probes << Probe { retyped(questions[from].text, generator), questions[from].key, from };
    }
    Generator fresh(424242);
    for (int i = 0; i < kNew; ++i) {
        const Generated made = fresh.question();
        probes << Probe { made.text, made.key };
    }
    for (int made = 0; made < kOtherNumber;) {
        const int from = generator.bounded(kQuestions);
        if (const std::optional<QuestionText> changed
            = otherNumber(questions[from].text, generator)) {
            probes << Probe { *changed, keyOf(*changed), from };
            ++made;
        }
    }
    for (int i = 0; i < kOtherAnswer; ++i) {
        const Generated &source = questions[generator.bounded(kQuestions)];
        QuestionText text = retyped(source.text, generator);
        text.answer = QString(QChar(u'A' + (text.answer[0].unicode() - u'A' + 1) % 4));
        probes << Probe { text, source.key };
    }

    Result<Connection> local = Connection::open(QStringLiteral("sqlite:") + localFile);
    if (!local)
        return 1;
    QElapsedTimer clock;
    clock.start();
    Result<DuplicateIndex> index = DuplicateIndex::open(DuplicateIndex::fileBeside(localFile));
    const Result<int> built
        = index ? index->refresh(*local, kLocalOrigin) : Result<int>(index.error());
    const double buildSeconds = clock.nsecsElapsed() / 1e9;
    if (!built) {
        QTextStream(stderr) << built.error().message << Qt::endl;
        return 1;
    }

    QList<QSet<qint64>> reported;
    int conflicts = 0;
    int conflictsFound = 0;
    int similar = 0;
    clock.restart();
    for (const Probe &probe : std::as_const(probes)) {
        const Result<QList<DuplicateMatch>> matches = index->lookup(probe.text, { kLocalOrigin });
        if (!matches)
            return 1;
        QSet<qint64> ids;
        for (const DuplicateMatch &match : *matches) {
            if (match.kind == MatchKind::Similar) {
                ++similar;
                continue;
            }
            ids.insert(match.id);
        }
        reported << ids;
    }
    const double lookupMs = clock.nsecsElapsed() / 1e6 / probes.size();
    for (qsizetype i = kRetyped + kNew + kOtherNumber; i < probes.size(); ++i) {
        ++conflicts;
        const Result<QList<DuplicateMatch>> matches
            = index->lookup(probes[i].text, { kLocalOrigin });
        conflictsFound
            += matches && !matches->isEmpty() && matches->first().kind == MatchKind::AnswerConflict;
    }
    const Quality quality = judge(probes, truth, reported);

    // The anchor: the submit's exact check, QUESTION and answer by LIKE, on the same rows.
    QList<QSet<qint64>> exact;
    clock.restart();
    for (const Probe &probe : std::as_const(probes)) {
        const Result<QList<Row>> rows = selectRows(*local,
            QStringLiteral("SELECT id FROM timu WHERE ") + likeExact(QStringLiteral("QUESTION"))
                + QStringLiteral(" AND ") + likeExact(QStringLiteral("answer")),
            { escapeLike(probe.text.timu), escapeLike(probe.text.answer) });
        QSet<qint64> ids;
        if (rows) {
            for (const Row &row : *rows)
                ids.insert(row.integer(QStringLiteral("id")));
        }
        exact << ids;
    }
    const double exactMs = clock.nsecsElapsed() / 1e6 / probes.size();
    const Quality exactQuality = judge(probes, truth, exact);

    out() << "questions: " << kQuestions << " in 7 subjects, 40 % from number templates"
          << Qt::endl;
    out() << "probes: " << probes.size() << " (" << kRetyped << " re-typed, " << kNew << " new, "
          << kOtherNumber << " another number, " << kOtherAnswer << " another answer; "
          << quality.probesWithTruth << " with a copy in the database)" << Qt::endl;
    out() << "index build s: " << fixed(buildSeconds, 2) << Qt::endl;
    out() << "lookup ms per question: " << fixed(lookupMs, 2) << Qt::endl;
    out() << "recall: " << fixed(quality.recall(), 1) << " %" << Qt::endl;
    out() << "precision: " << fixed(quality.precision(), 1) << " % (" << quality.right << " of "
          << quality.reported << " duplicate and answer-conflict matches)" << Qt::endl;
    out() << "answer conflicts named as such: " << conflictsFound << " of " << conflicts
          << Qt::endl;
    out() << "similar matches besides: " << similar << Qt::endl;
    // What the similarity threshold stands between.
    QList<double> retypedScores;
    QList<double> numberScores;
    QList<double> unrelatedScores;
    for (qsizetype i = 0; i < probes.size(); ++i) {
        if (probes[i].source < 0)
            continue;
        (i < kRetyped ? retypedScores : numberScores)
            << pairScore(probes[i].text, questions[probes[i].source].text);
    }
    for (int i = 0; i < 20000; ++i) {
        const Generated &a = questions[generator.bounded(kQuestions)];
        const Generated &b = questions[generator.bounded(kQuestions)];
        if (a.bank == b.bank && a.key != b.key)
            unrelatedScores << pairScore(a.text, b.text);
    }
    out() << "similarity threshold: " << kSimilarThreshold << Qt::endl;
    out() << "scores, re-typed copy and its question: " << percentiles(retypedScores) << Qt::endl;
    out() << "scores, another number and its question: " << percentiles(numberScores) << Qt::endl;
    out() << "scores, two other questions of one bank: " << percentiles(unrelatedScores)
          << Qt::endl;
    out() << "anchor, exact-match lookup ms per question: " << fixed(exactMs, 2) << Qt::endl;
    out() << "anchor, exact-match recall: " << fixed(exactQuality.recall(), 1)
          << " %, precision: " << fixed(exactQuality.precision(), 1) << " %" << Qt::endl;

    const std::optional<Setup> setup = setupFromEnvironment();
    if (!setup) {
        out() << "paper against a server cache: skipped (no PostgreSQL)" << Qt::endl;
        return 0;
    }
    ScratchDatabases databases(*setup, QStringLiteral("quelvo_bench_dup"));
    const QString database = databases.create();
    if (database.isEmpty())
        return 1;
    {
        Result<Connection> direct = openPg(database, setup->pgAddress);
        if (!direct || !insertQuestions(*direct, questions)) {
            QTextStream(stderr) << "could not fill the server" << Qt::endl;
            return 1;
        }
    }
    QList<QuestionText> paper;
    QList<QuestionKey> keys;
    for (int i = 0; i < kPaper; ++i) {
        paper << probes[i * 2].text;
        keys << QuestionKey { paper.last().timu, paper.last().answer };
    }
    const QString cacheFile = home.filePath(QStringLiteral("server.duplicates.sqlite"));
    const auto check = [&](const QString &address) {
        Result<Connection> server = openPg(database, address);
        if (!server)
            return false;
        DuplicateSources sources;
        sources.server = &*server;
        sources.serverAddress = QStringLiteral("server,1");
        return findDuplicates(cacheFile, sources, paper).ok();
    };
    const Measured fill = overTheLink(*setup, check);
    const Measured again = overTheLink(*setup, check);
    const Measured anchor = overTheLink(*setup, [&](const QString &address) {
        Result<Connection> server = openPg(database, address);
        return server && existingQuestions(*server, keys).ok();
    });
    out() << "paper: " << kPaper << " questions against a " << kQuestions
          << "-question server cache, round trip " << 2 * kDelayMs << " ms" << Qt::endl;
    out() << "cache fill from empty and check s: " << fixed(fill.seconds, 2) << " ("
          << fill.roundTrips << " round trips)" << Qt::endl;
    out() << "paper check on the filled cache s: " << fixed(again.seconds, 2) << " ("
          << again.roundTrips << " round trips)" << Qt::endl;
    out() << "anchor, exact-match check of the paper on the server s: " << fixed(anchor.seconds, 2)
          << " (" << anchor.roundTrips << " round trips)" << Qt::endl;
    return fill.ok && again.ok && anchor.ok ? 0 : 1;
}
