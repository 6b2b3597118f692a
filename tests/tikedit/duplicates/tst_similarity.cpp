#include "duplicates/normalisation.h"
#include "duplicates/shingles.h"
#include "duplicates/similarity.h"

#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(QuestionText)
Q_DECLARE_METATYPE(std::optional<MatchKind>)

namespace {

QuestionText choice(const QString &timu, const QStringList &options, const QString &answer,
    QuestionType type = QuestionType::Single)
{
    QuestionText question;
    question.type = type;
    question.timu = timu;
    for (int i = 0; i < options.size() && i < 6; ++i)
        question.options[i] = options[i];
    question.answer = answer;
    return question;
}

QuestionText fillIn(const QString &timu, const QString &answerText)
{
    QuestionText question;
    question.type = QuestionType::FillIn;
    question.timu = timu;
    question.options[0] = answerText;
    question.answer = QStringLiteral("任意");
    return question;
}

Comparison compare(const QuestionText &a, const QuestionText &b)
{
    const NormalisedQuestion na = normalisedQuestion(a);
    const NormalisedQuestion nb = normalisedQuestion(b);
    return compareQuestions(na, questionShingles(na), nb, questionShingles(nb));
}

const QString kLongStem = QStringLiteral(
    "在探究电流与电压关系的实验中，小明保持电阻不变，通过调节滑动变阻器改变电阻两端的电压，"
    "记录了电流表的示数，根据实验数据可以得出的结论是（ ）");
const QStringList kLongOptions { QStringLiteral("电流与电压成正比"),
    QStringLiteral("电流与电压成反比"), QStringLiteral("电压与电流成正比"),
    QStringLiteral("电流与电压无关") };

} // namespace

class SimilarityTest : public QObject
{
    Q_OBJECT

private slots:
    void pairs_data();
    void pairs();
    void editDistanceStopsAtItsBound();
};

void SimilarityTest::pairs_data()
{
    QTest::addColumn<QuestionText>("a");
    QTest::addColumn<QuestionText>("b");
    // none: neither a duplicate nor an answer conflict (it may still be similar)
    QTest::addColumn<std::optional<MatchKind>>("kind");
    const std::optional<MatchKind> duplicate = MatchKind::Duplicate;
    const std::optional<MatchKind> conflict = MatchKind::AnswerConflict;
    const std::optional<MatchKind> none;

    const QuestionText water = choice(QStringLiteral("水在标准大气压下的沸点是多少摄氏度？（ ）"),
        { QStringLiteral("90"), QStringLiteral("100"), QStringLiteral("110"),
            QStringLiteral("120") },
        QStringLiteral("B"));

    QTest::newRow("width of letters, digits and punctuation")
        << choice(QStringLiteral("ＤＮＡ复制时，以１条链为模板合成新链的方式称为（ ）"),
               { QStringLiteral("半保留复制"), QStringLiteral("全保留复制") }, QStringLiteral("A"))
        << choice(QStringLiteral("DNA复制时,以1条链为模板合成新链的方式称为( )"),
               { QStringLiteral("半保留复制"), QStringLiteral("全保留复制") }, QStringLiteral("A"))
        << duplicate;
    QTest::newRow("Chinese and ASCII punctuation classes")
        << choice(QStringLiteral("“光年”是长度单位；它表示光在一年内传播的距离、对吗："),
               { QStringLiteral("对"), QStringLiteral("错") }, QStringLiteral("A"))
        << choice(QStringLiteral("\"光年\"是长度单位;它表示光在一年内传播的距离,对吗:"),
               { QStringLiteral("对"), QStringLiteral("错") }, QStringLiteral("A"))
        << duplicate;
    QTest::newRow("blanks, line breaks and a full-width space")
        << water
        << choice(QStringLiteral("水在 标准大气压下的\r\n沸点是多少　摄氏度？（    ）"),
               { QStringLiteral(" 90"), QStringLiteral("100 "), QStringLiteral("110"),
                   QStringLiteral("120") },
               QStringLiteral("B"))
        << duplicate;
    QTest::newRow("question number and option markers")
        << water
        << choice(QStringLiteral("１２．水在标准大气压下的沸点是多少摄氏度？（ ）"),
               { QStringLiteral("A.90"), QStringLiteral("B．100"), QStringLiteral("C、110"),
                   QStringLiteral("（D）120") },
               QStringLiteral("B"))
        << duplicate;
    QTest::newRow("another numbering style")
        << choice(QStringLiteral("(3)水在标准大气压下的沸点是多少摄氏度？（ ）"),
               { QStringLiteral("90"), QStringLiteral("100"), QStringLiteral("110"),
                   QStringLiteral("120") },
               QStringLiteral("B"))
        << choice(QStringLiteral("第7题 水在标准大气压下的沸点是多少摄氏度？（ ）"),
               { QStringLiteral("90"), QStringLiteral("100"), QStringLiteral("110"),
                   QStringLiteral("120") },
               QStringLiteral("B"))
        << duplicate;
    QTest::newRow("answer written into the bracket")
        << water
        << choice(QStringLiteral("水在标准大气压下的沸点是多少摄氏度？（ B ）"),
               { QStringLiteral("90"), QStringLiteral("100"), QStringLiteral("110"),
                   QStringLiteral("120") },
               QStringLiteral("B"))
        << duplicate;
    QTest::newRow("options in another order, the answer following its option")
        << water
        << choice(QStringLiteral("水在标准大气压下的沸点是多少摄氏度？（ ）"),
               { QStringLiteral("120"), QStringLiteral("110"), QStringLiteral("100"),
                   QStringLiteral("90") },
               QStringLiteral("C"))
        << duplicate;
    QTest::newRow("multiple choice, answer letters reordered")
        << choice(QStringLiteral("下列物质中属于纯净物的是（ ）"),
               { QStringLiteral("冰水混合物"), QStringLiteral("空气"), QStringLiteral("液氧"),
                   QStringLiteral("石灰水") },
               QStringLiteral("AC"), QuestionType::Multiple)
        << choice(QStringLiteral("下列物质中属于纯净物的是（ ）"),
               { QStringLiteral("液氧"), QStringLiteral("石灰水"), QStringLiteral("空气"),
                   QStringLiteral("冰水混合物") },
               QStringLiteral("AD"), QuestionType::Multiple)
        << duplicate;
    QTest::newRow("Latin words in another case")
        << choice(QStringLiteral("The cell membrane is made of WHAT?"),
               { QStringLiteral("lipids"), QStringLiteral("sugars") }, QStringLiteral("A"))
        << choice(QStringLiteral("the cell Membrane is made of what?"),
               { QStringLiteral("Lipids"), QStringLiteral("SUGARS") }, QStringLiteral("A"))
        << duplicate;
    {
        QString typo = kLongStem;
        typo.replace(QStringLiteral("记录了"), QStringLiteral("纪录了"));
        QTest::newRow("one typo in a long stem")
            << choice(kLongStem, kLongOptions, QStringLiteral("A"))
            << choice(typo, kLongOptions, QStringLiteral("A")) << duplicate;
    }
    QTest::newRow("no answer on one side is still the same question")
        << water
        << choice(water.timu,
               { QStringLiteral("90"), QStringLiteral("100"), QStringLiteral("110"),
                   QStringLiteral("120") },
               QString())
        << duplicate;

    QTest::newRow("answer conflict") << water
                                     << choice(water.timu,
                                            { QStringLiteral("90"), QStringLiteral("100"),
                                                QStringLiteral("110"), QStringLiteral("120") },
                                            QStringLiteral("C"))
                                     << conflict;
    QTest::newRow("answer conflict through a reordering: the same letter, another option")
        << water
        << choice(water.timu,
               { QStringLiteral("120"), QStringLiteral("110"), QStringLiteral("100"),
                   QStringLiteral("90") },
               QStringLiteral("B"))
        << conflict;
    QTest::newRow("answer conflict of a fill-in question")
        << fillIn(QStringLiteral("地球上最大的大洋是________。"), QStringLiteral("太平洋"))
        << fillIn(QStringLiteral("地球上最大的大洋是＿＿＿＿。"), QStringLiteral("大西洋"))
        << conflict;
    QTest::newRow("true/false: the same statement judged otherwise")
        << choice(QStringLiteral("光在真空中的传播速度约为3×10^8m/s。"),
               { QStringLiteral("正确"), QStringLiteral("错误") }, QStringLiteral("A"),
               QuestionType::TrueFalse)
        << choice(QStringLiteral("光在真空中的传播速度约为3×10^8m/s。"),
               { QStringLiteral("正确"), QStringLiteral("错误") }, QStringLiteral("B"),
               QuestionType::TrueFalse)
        << conflict;

    QTest::newRow("a changed number")
        << water
        << choice(QStringLiteral("水在标准大气压下的沸点是多少摄氏度？（ ）"),
               { QStringLiteral("90"), QStringLiteral("100"), QStringLiteral("110"),
                   QStringLiteral("130") },
               QStringLiteral("B"))
        << none;
    {
        QString number = kLongStem;
        number.replace(QStringLiteral("电阻不变"), QStringLiteral("电阻为5Ω不变"));
        QString other = kLongStem;
        other.replace(QStringLiteral("电阻不变"), QStringLiteral("电阻为6Ω不变"));
        QTest::newRow("a changed number in a long stem")
            << choice(number, kLongOptions, QStringLiteral("A"))
            << choice(other, kLongOptions, QStringLiteral("A")) << none;
    }
    QTest::newRow("a changed Chinese numeral")
        << choice(QStringLiteral("一个三角形的内角和是多少度？请写出计算的过程和理由"),
               { QStringLiteral("180"), QStringLiteral("360") }, QStringLiteral("A"))
        << choice(QStringLiteral("一个四边形的内角和是多少度？请写出计算的过程和理由"),
               { QStringLiteral("180"), QStringLiteral("360") }, QStringLiteral("A"))
        << none;
    QTest::newRow("a changed Latin unit")
        << choice(QStringLiteral("一根木棒长 50 cm，把它平均截成 5 段，每段长多少？"),
               { QStringLiteral("10"), QStringLiteral("5") }, QStringLiteral("A"))
        << choice(QStringLiteral("一根木棒长 50 mm，把它平均截成 5 段，每段长多少？"),
               { QStringLiteral("10"), QStringLiteral("5") }, QStringLiteral("A"))
        << none;
    QTest::newRow("a changed Chinese unit")
        << choice(QStringLiteral("一根木棒长五十米，把它平均截成五段，每段长多少？"),
               { QStringLiteral("十"), QStringLiteral("五") }, QStringLiteral("A"))
        << choice(QStringLiteral("一根木棒长五十厘米，把它平均截成五段，每段长多少？"),
               { QStringLiteral("十"), QStringLiteral("五") }, QStringLiteral("A"))
        << none;
    QTest::newRow("another chemical formula")
        << choice(QStringLiteral("下列关于 H2O 的说法中，正确的是哪一项呢（ ）"),
               { QStringLiteral("由分子构成"), QStringLiteral("由原子构成") }, QStringLiteral("A"))
        << choice(QStringLiteral("下列关于 H2O2 的说法中，正确的是哪一项呢（ ）"),
               { QStringLiteral("由分子构成"), QStringLiteral("由原子构成") }, QStringLiteral("A"))
        << none;
    QTest::newRow("an element against a compound by letter case")
        << choice(QStringLiteral("Co 在元素周期表中属于哪一类物质？请说明理由"),
               { QStringLiteral("金属"), QStringLiteral("非金属") }, QStringLiteral("A"))
        << choice(QStringLiteral("CO 在元素周期表中属于哪一类物质？请说明理由"),
               { QStringLiteral("金属"), QStringLiteral("非金属") }, QStringLiteral("A"))
        << none;
    QTest::newRow("a negation 是/不是")
        << choice(QStringLiteral("下列生物中是哺乳动物的是哪一种动物（ ）"),
               { QStringLiteral("鲸"), QStringLiteral("鲨鱼") }, QStringLiteral("A"))
        << choice(QStringLiteral("下列生物中不是哺乳动物的是哪一种动物（ ）"),
               { QStringLiteral("鲸"), QStringLiteral("鲨鱼") }, QStringLiteral("A"))
        << none;
    QTest::newRow("a counterpart word 增大/减小")
        << choice(QStringLiteral("当导体两端的电压增大时，通过导体的电流将会怎样变化"),
               { QStringLiteral("变大"), QStringLiteral("变小") }, QStringLiteral("A"))
        << choice(QStringLiteral("当导体两端的电压减小时，通过导体的电流将会怎样变化"),
               { QStringLiteral("变大"), QStringLiteral("变小") }, QStringLiteral("A"))
        << none;
    QTest::newRow("one changed character in a short stem")
        << choice(QStringLiteral("下列属于哺乳动物的是"),
               { QStringLiteral("鲸"), QStringLiteral("鲨鱼") }, QStringLiteral("A"))
        << choice(QStringLiteral("下列属于爬行动物的是"),
               { QStringLiteral("鲸"), QStringLiteral("鲨鱼") }, QStringLiteral("A"))
        << none;
    QTest::newRow("the same stem with other options")
        << choice(QStringLiteral("下列说法正确的是（ ）"),
               { QStringLiteral("分子在不停地运动"), QStringLiteral("原子不可再分") },
               QStringLiteral("A"))
        << choice(QStringLiteral("下列说法正确的是（ ）"),
               { QStringLiteral("光的传播需要介质"), QStringLiteral("声音可以在真空中传播") },
               QStringLiteral("B"))
        << none;
}

void SimilarityTest::pairs()
{
    QFETCH(QuestionText, a);
    QFETCH(QuestionText, b);
    QFETCH(std::optional<MatchKind>, kind);
    const Comparison ab = compare(a, b);
    const Comparison ba = compare(b, a);
    const auto isSame = [](const Comparison &c) {
        return c.kind == MatchKind::Duplicate || c.kind == MatchKind::AnswerConflict;
    };
    if (kind) {
        QCOMPARE(ab.kind, kind);
    } else {
        QVERIFY2(!isSame(ab), qPrintable(matchKindCode(*ab.kind)));
    }
    QCOMPARE(ba.kind.has_value(), ab.kind.has_value());
    if (ab.kind)
        QCOMPARE(*ba.kind, *ab.kind);
    QCOMPARE(ba.score, ab.score);
}

void SimilarityTest::editDistanceStopsAtItsBound()
{
    QCOMPARE(editDistanceWithin(u"kitten", u"sitting", 3), 3);
    QCOMPARE(editDistanceWithin(u"kitten", u"sitting", 2), 3);
    QCOMPARE(editDistanceWithin(u"abcdef", u"abcdef", 0), 0);
    QCOMPARE(editDistanceWithin(u"abcdef", u"abXdef", 1), 1);
    QCOMPARE(editDistanceWithin(u"abc", u"abcdefgh", 3), 4);
    QCOMPARE(editDistanceWithin(u"", u"ab", 2), 2);
    QCOMPARE(editDistanceWithin(u"abcdefghij", u"bcdefghija", 2), 2);
}

QTEST_GUILESS_MAIN(SimilarityTest)
#include "tst_similarity.moc"
