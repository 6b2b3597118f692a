#include "authoring/pasted_question_parser.h"

#include <QRandomGenerator>
#include <QTest>

Q_DECLARE_METATYPE(QuestionBoxes)
Q_DECLARE_METATYPE(QuestionType)
Q_DECLARE_METATYPE(PasteWindow)

char *toString(const QuestionBoxes &boxes)
{
    QStringList parts { u"timu="_qs + boxes.timu, u"answer="_qs + boxes.answer };
    for (int i = 0; i < 6; ++i)
        parts << QChar(u'A' + i) + u"="_qs + boxes.options[i];
    QString text = parts.join(u" | "_qs);
    text.replace(u"\r\n"_qs, u"⏎"_qs);
    return QTest::toString(text);
}

namespace {

// Fixtures are written with "\n"; the parser sees CR LF as from a Windows clipboard.
QString crlf(const char *text)
{
    return normalizeLineBreaks(QString::fromUtf8(text));
}

QuestionBoxes boxes(const char *timu, const char *answer, const QStringList &options = {})
{
    QuestionBoxes result { crlf(timu), crlf(answer), {} };
    for (int i = 0; i < options.size(); ++i)
        result.options[i] = options[i];
    return result;
}

// E and F hold texts from before the paste, so that keeping them is visible.
const QStringList kEarlierOptions { {}, {}, {}, {}, u"旧E"_qs, u"旧F"_qs };

QuestionBoxes parse(const QString &pasted, QuestionType ticked,
    PasteWindow window = PasteWindow::AddQuestion, QuestionBoxes before = {})
{
    return parsePastedQuestion({ pasted, before, ticked, window });
}

} // namespace

class TestPastedQuestionParser : public QObject
{
    Q_OBJECT

private slots:
    void parsesPastedQuestion_data();
    void parsesPastedQuestion();
    void everyMarkerSpellingSplitsAlike_data();
    void everyMarkerSpellingSplitsAlike();
    void answerKeywordsAreOne_data();
    void answerKeywordsAreOne();
    void normalizesLineBreaks_data();
    void normalizesLineBreaks();
    void survivesHugeAndBrokenPastes_data();
    void survivesHugeAndBrokenPastes();
    void survivesRandomInput();
};

void TestPastedQuestionParser::parsesPastedQuestion_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QuestionType>("ticked");
    QTest::addColumn<PasteWindow>("window");
    QTest::addColumn<QuestionBoxes>("before");
    QTest::addColumn<QuestionBoxes>("expected");

    const auto add = PasteWindow::AddQuestion;
    const auto edit = PasteWindow::EditQuestion;
    const QString single = crlf("下列哪一项正确?\nA. 甲项 \nB.乙项\nC.丙项\nD.丁项\n答案：B\n");

    QTest::newRow("empty paste changes nothing, not even the true/false answer")
        << QString() << QuestionType::TrueFalse << add << boxes("原题", "", kEarlierOptions)
        << boxes("原题", "", kEarlierOptions);
    QTest::newRow("single choice: question, four options, answer; E and F kept")
        << single << QuestionType::Single << add << boxes("", "", kEarlierOptions)
        << boxes("下列哪一项正确", "B",
               { u" 甲项 "_qs, u"乙项"_qs, u"丙项"_qs, u"丁项"_qs, u"旧E"_qs, u"旧F"_qs });
    QTest::newRow("a filled question box is kept on the split path")
        << single << QuestionType::Single << add << boxes("已有的题目", "")
        << boxes("已有的题目", "B", { u" 甲项 "_qs, u"乙项"_qs, u"丙项"_qs, u"丁项"_qs });
    QTest::newRow("lower-case letters are no markers")
        << crlf("题a.b.\nA.甲a.乙\nB.丙") << QuestionType::Single << add << boxes("", "")
        << boxes("题a.b.", "", { u"甲a.乙"_qs, u"丙"_qs });
    QTest::newRow("a marker inside the question cuts it there")
        << crlf("如图A.所示电路\nA.1欧\nB.2欧") << QuestionType::Single << add << boxes("", "")
        << boxes("如图", "", { u"所示电路"_qs, u"2欧"_qs });
    QTest::newRow("option A ends at its own second marker before B.")
        << crlf("题\nA.甲\nA.乙\nB.丙") << QuestionType::Single << add << boxes("", "")
        << boxes("题", "", { u"甲"_qs, u"丙"_qs });
    QTest::newRow("option F ends at G.; a seventh option is dropped")
        << crlf("题\nA.a\nB.b\nC.c\nD.d\nE.e\nF.f\nG.g") << QuestionType::Multiple << add
        << boxes("", "")
        << boxes("题", "", { u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs, u"f"_qs });
    QTest::newRow("dots after option letters leave every option, filled or not")
        << crlf("题\nA.选E.F两项\nB.否") << QuestionType::Multiple << add
        << boxes("", "", { {}, {}, u"C.旧"_qs, {}, {}, u"F.旧"_qs })
        << boxes("题", "", { u"选EF两项"_qs, u"否"_qs, u"C旧"_qs, {}, u"F两项B否"_qs, u"F旧"_qs });
    QTest::newRow("?, full-width dot, doubled dots and apostrophes are normalised")
        << crlf("It's 题?\nA．甲'乙\nB...丙") << QuestionType::Single << add << boxes("", "")
        << boxes("It’s 题", "", { u"甲’乙"_qs, u".丙"_qs });

    QTest::newRow("multiple choice gathers the answer letters alphabetically")
        << crlf("题\nA.甲\nB.乙\n答案：DB") << QuestionType::Multiple << add << boxes("", "")
        << boxes("题", "BD", { u"甲"_qs, u"乙"_qs });
    QTest::newRow("answer letters in lower case count too")
        << crlf("题\nA.甲\nB.乙\n答案：d b") << QuestionType::Multiple << add << boxes("", "")
        << boxes("题", "BD", { u"甲"_qs, u"乙"_qs });
    QTest::newRow("a ligature from a PDF copy is no letter F")
        << crlf("题\nA.甲\nB.乙\n答案：b（见ﬁg. 3）") << QuestionType::Multiple << add
        << boxes("", "") << boxes("题", "B", { u"甲"_qs, u"乙"_qs });
    QTest::newRow("single choice keeps only the first letter alphabetically")
        << crlf("题\nA.甲\nB.乙\n答案：C（A项不全）") << QuestionType::Single << add
        << boxes("", "") << boxes("题", "A", { u"甲"_qs, u"乙"_qs });
    QTest::newRow("fill-in keeps one letter as well")
        << crlf("题\nA.甲\n答案：CB") << QuestionType::FillIn << add << boxes("", "")
        << boxes("题", "B", { u"甲"_qs });
    QTest::newRow("applied question keeps every letter")
        << crlf("题\nA.甲\n答案：CB") << QuestionType::Applied << add << boxes("", "")
        << boxes("题", "BC", { u"甲"_qs });
    QTest::newRow("the answer ends at the second keyword; later text is dropped")
        << crlf("题\nA.甲\n答案：B\n解析：见答案D\nC.丙") << QuestionType::Multiple << add
        << boxes("", "") << boxes("题", "B", { u"甲"_qs });
    QTest::newRow("an answer line without letters empties the answer box")
        << crlf("题\nA.甲\n答案：见解析") << QuestionType::Multiple << add << boxes("", "C")
        << boxes("题", "", { u"甲"_qs });
    QTest::newRow("without a keyword the answer box is kept")
        << crlf("题\nA.甲") << QuestionType::Multiple << add << boxes("", "C")
        << boxes("题", "C", { u"甲"_qs });
    QTest::newRow("capitals without markers or keyword change nothing")
        << crlf("ABC是什么") << QuestionType::Single << add << boxes("", "", kEarlierOptions)
        << boxes("", "", kEarlierOptions);

    QTest::newRow("plain path replaces the question and turns ? into blanks")
        << crlf("中国的首都是哪里?\n北京?") << QuestionType::Single << add
        << boxes("旧题", "C", { u"x"_qs }) << boxes("中国的首都是哪里 \n北京 ", "C", { u"x"_qs });
    QTest::newRow("fill-in copies a plain question into an empty option A")
        << crlf("首都是____") << QuestionType::FillIn << add << boxes("", "任意")
        << boxes("首都是____", "任意", { u"首都是____"_qs });
    QTest::newRow("applied question copies the question before 【题目如图】 is added")
        << crlf("计算电压") << QuestionType::Applied << add << boxes("题目如图12:00", "任意")
        << boxes("计算电压【题目如图】", "任意", { u"计算电压"_qs });
    QTest::newRow("fill-in leaves a filled option A")
        << crlf("首都是____") << QuestionType::FillIn << add << boxes("", "任意", { u"北京"_qs })
        << boxes("首都是____", "任意", { u"北京"_qs });
    QTest::newRow("question picture text gets 【题目如图】 on the split path")
        << single << QuestionType::Single << add << boxes("题目如图2026-12-24 10:00:00", "")
        << boxes("题目如图2026-12-24 10:00:00【题目如图】", "B",
               { u" 甲项 "_qs, u"乙项"_qs, u"丙项"_qs, u"丁项"_qs });
    QTest::newRow("question picture text gets 【题目如图】 on the plain path")
        << crlf("看图作答") << QuestionType::Multiple << add << boxes("题目如图12:00", "")
        << boxes("看图作答【题目如图】", "");

    QTest::newRow("true/false keeps the whole paste as the question, answer A")
        << crlf("太阳从东方升起'A.对 B.错") << QuestionType::TrueFalse << add
        << boxes("", "", { u"x"_qs, u"y"_qs, u"C.z"_qs })
        << boxes("太阳从东方升起’A对 B错", "A", { u"正确"_qs, u"错误"_qs, u"Cz"_qs });
    QTest::newRow("true/false answer line without a letter empties the answer")
        << crlf("电流的单位是A\n答案：对") << QuestionType::TrueFalse << add << boxes("", "")
        << boxes("电流的单位是A\n答案：对", "", { u"正确"_qs, u"错误"_qs });
    QTest::newRow("true/false answer letter is cut to one")
        << crlf("电流的单位是A\n答案：CB") << QuestionType::TrueFalse << add << boxes("", "")
        << boxes("电流的单位是A\n答案：CB", "B", { u"正确"_qs, u"错误"_qs });
    QTest::newRow("true/false plain path keeps a given answer")
        << crlf("地球是圆的?") << QuestionType::TrueFalse << add << boxes("旧题", "B")
        << boxes("地球是圆的 ", "B", { u"正确"_qs, u"错误"_qs });

    const QString bare = crlf("选出正确项\nA甲\nB乙\n答案B");
    QTest::newRow("add window needs the dot after an option letter")
        << bare << QuestionType::Single << add << boxes("", "") << boxes("", "B");
    QTest::newRow("edit window takes every capital A-F as a marker")
        << bare << QuestionType::Single << edit << boxes("", "")
        << boxes("选出正确项", "B", { u"甲"_qs, u"乙"_qs });
    QTest::newRow("edit window: capitals inside texts start options too")
        << crlf("选出正确项\nA.DNA\nB。RNA") << QuestionType::Multiple << edit << boxes("", "")
        << boxes("选出正确项", "", { u"DN"_qs, u"RNA"_qs, {}, u"NABRNA"_qs });
    QTest::newRow("edit window never copies the question into option A")
        << crlf("首都是____") << QuestionType::FillIn << edit << boxes("", "任意")
        << boxes("首都是____", "任意");
}

void TestPastedQuestionParser::parsesPastedQuestion()
{
    QFETCH(QString, pasted);
    QFETCH(QuestionType, ticked);
    QFETCH(PasteWindow, window);
    QFETCH(QuestionBoxes, before);
    QFETCH(QuestionBoxes, expected);

    QCOMPARE(parse(pasted, ticked, window, before), expected);
}

void TestPastedQuestionParser::everyMarkerSpellingSplitsAlike_data()
{
    QTest::addColumn<QString>("punctuation");
    for (const char *punctuation : { ".", "、", "，", "。", ",", "．" })
        QTest::newRow(punctuation) << QString::fromUtf8(punctuation);
}

void TestPastedQuestionParser::everyMarkerSpellingSplitsAlike()
{
    QFETCH(QString, punctuation);
    QString pasted = crlf("题目?\nA# 甲\nB#乙\nC#丙\nD#丁\nE#戊\nF#己\n答案 F");
    pasted.replace(u'#', punctuation);

    const QuestionBoxes expected
        = boxes("题目", "F", { u" 甲"_qs, u"乙"_qs, u"丙"_qs, u"丁"_qs, u"戊"_qs, u"己"_qs });
    QCOMPARE(parse(pasted, QuestionType::Single), expected);
}

void TestPastedQuestionParser::answerKeywordsAreOne_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("optionB");
    for (const char *keyword :
        { "答案", "参考答案", "正确答案", "标准答案", "本题答案", "此题答案", "笞案" })
        QTest::newRow(keyword) << QString::fromUtf8(keyword) << u"乙"_qs;
    // The replacements run one after the other, so an earlier one can complete a later one.
    QTest::newRow("正确参考答案") << u"正确参考答案"_qs << u"乙"_qs;
    QTest::newRow("参考笞案 leaves 参考") << u"参考笞案"_qs << u"乙参考"_qs;
}

void TestPastedQuestionParser::answerKeywordsAreOne()
{
    QFETCH(QString, keyword);
    QFETCH(QString, optionB);
    const QString pasted = crlf("题\nA.甲\nB.乙\n") + keyword + u"：C"_qs;

    QCOMPARE(parse(pasted, QuestionType::Multiple), boxes("题", "C", { u"甲"_qs, optionB }));
}

void TestPastedQuestionParser::normalizesLineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("LF") << u"a\nb\n"_qs << u"a\r\nb\r\n"_qs;
    QTest::newRow("CR") << u"a\rb"_qs << u"a\r\nb"_qs;
    QTest::newRow("CR LF stays") << u"a\r\nb"_qs << u"a\r\nb"_qs;
    QTest::newRow("LF CR is two breaks") << u"a\n\rb"_qs << u"a\r\n\r\nb"_qs;
    QTest::newRow("CR CR LF is two breaks") << u"\r\r\n"_qs << u"\r\n\r\n"_qs;
}

void TestPastedQuestionParser::normalizesLineBreaks()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(normalizeLineBreaks(text), expected);
}

void TestPastedQuestionParser::survivesHugeAndBrokenPastes_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<PasteWindow>("window");
    QTest::addColumn<QuestionBoxes>("expected");

    constexpr qsizetype kTenMegabytes = 10 * 1024 * 1024;
    QTest::newRow("10 MB of A.") << u"A."_qs.repeated(kTenMegabytes / 2) << PasteWindow::AddQuestion
                                 << boxes("", "");
    QTest::newRow("10 MB of A、 in the edit window")
        << u"A、"_qs.repeated(kTenMegabytes / 2) << PasteWindow::EditQuestion << boxes("", "");
    QTest::newRow("answer keywords only") << u"B参考答案"_qs.repeated(kTenMegabytes / 5)
                                          << PasteWindow::AddQuestion << boxes("", "B");
    QTest::newRow("line breaks only after a marker")
        << u"A."_qs + u"\r\n"_qs.repeated(kTenMegabytes / 2) << PasteWindow::AddQuestion
        << boxes("", "");

    QString surrogates;
    for (char16_t unit :
        { char16_t(0xD800), u'A', u'.', char16_t(0xDFFF), u'B', u'.', char16_t(0xDBFF) })
        surrogates.append(QChar(unit));
    QTest::newRow("lone surrogates around markers")
        << surrogates << PasteWindow::AddQuestion
        << QuestionBoxes { QString(QChar(0xD800)), {},
               { QString(QChar(0xDFFF)), QString(QChar(0xDBFF)) } };
}

void TestPastedQuestionParser::survivesHugeAndBrokenPastes()
{
    QFETCH(QString, pasted);
    QFETCH(PasteWindow, window);
    QFETCH(QuestionBoxes, expected);
    QCOMPARE(parse(pasted, QuestionType::Multiple, window), expected);
}

void TestPastedQuestionParser::survivesRandomInput()
{
    // Random bytes as UTF-8 and as raw UTF-16 (lone surrogates included), sprinkled with the
    // characters the parser reacts to, through every type and both windows.
    QRandomGenerator random(20261224);
    const QString alphabet = u"ABCDEFGa.．。，,、?'答案参考笞\r\n"_qs;
    const std::array types { QuestionType::None, QuestionType::Single, QuestionType::Multiple,
        QuestionType::TrueFalse, QuestionType::FillIn, QuestionType::Applied };
    for (int round = 0; round < 300; ++round) {
        QString pasted;
        const int length = random.bounded(1, 400);
        if (round % 3 == 0) {
            QByteArray bytes(length, Qt::Uninitialized);
            for (char &byte : bytes)
                byte = char(random.bounded(256));
            pasted = QString::fromUtf8(bytes);
        } else {
            for (int i = 0; i < length; ++i)
                pasted.append(round % 3 == 1 ? QChar(char16_t(random.bounded(0x10000)))
                                             : alphabet[random.bounded(alphabet.size())]);
        }
        const auto window = round % 2 ? PasteWindow::EditQuestion : PasteWindow::AddQuestion;
        const QuestionType ticked = types[round % types.size()];
        const QuestionBoxes result
            = parse(pasted, ticked, window, boxes("", "", { u"1"_qs, u"2"_qs }));

        // Whatever the paste, the answer is a run of distinct letters A–F in order
        // (at most one for the single-letter types), or the true/false default.
        QString letters = u"ABCDEF"_qs;
        qsizetype from = 0;
        for (QChar c : result.answer) {
            from = letters.indexOf(c, from);
            QVERIFY2(from >= 0, qPrintable(result.answer));
            ++from;
        }
        if (ticked == QuestionType::Single || ticked == QuestionType::TrueFalse
            || ticked == QuestionType::FillIn)
            QVERIFY(result.answer.size() <= 1);
    }
}

QTEST_GUILESS_MAIN(TestPastedQuestionParser)
#include "tst_pasted_question_parser.moc"
