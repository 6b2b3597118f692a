#include "importing/paper_file.h"
#include "importing/paper_reader.h"

#include <QTest>

namespace {

QList<PaperQuestion> read(const QString &text, const QString &type = {})
{
    return readPaper(textDocument(text),
        ReadOptions { questionTypeFromText(type).value_or(QuestionType::None) });
}

QStringList options(const PaperQuestion &question)
{
    return QStringList(question.options.begin(), question.options.end());
}

} // namespace

class PaperReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void headingSetsTheType_data();
    void headingSetsTheType();
    void questionNumbersAreRemoved_data();
    void questionNumbersAreRemoved();
    void optionMarkers_data();
    void optionMarkers();
    void lettersInsideWordsAreNoMarkers_data();
    void lettersInsideWordsAreNoMarkers();
    void answerForms_data();
    void answerForms();
    void explanationNeverPollutesTheAnswer_data();
    void explanationNeverPollutesTheAnswer();
    void answerSheets_data();
    void answerSheets();
    void answerSectionWithExplanations();
    void trueFalseWords_data();
    void trueFalseWords();
    void writtenAnswersGoToOptionA();
    void typeWithoutHeading_data();
    void typeWithoutHeading();
    void questionsWithoutBlankLineStaySeparate();
    void subQuestionsStayInTheirQuestion();
    void warnings_data();
    void warnings();
    void moreThanSixOptionsAreWarnedNotDropped();
    void sourceLinesAndText();
    void keyPartsFollowTheirSections();
    void sameStemWithOtherOptionsIsNoDuplicate();
};

void PaperReaderTest::headingSetsTheType_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("type");
    QTest::newRow("单项选择题") << "一、单项选择题（每题2分，共20分）"
                                << "单选题";
    QTest::newRow("多选题") << "二、多选题"
                            << "多选题";
    QTest::newRow("不定项") << "二．不定项选择题"
                            << "多选题";
    QTest::newRow("判断题") << "三、判断题"
                            << "判断题";
    QTest::newRow("填空题") << "四、填空题"
                            << "填空题";
    QTest::newRow("简答题") << "五、简答题"
                            << "应用题";
    QTest::newRow("计算题") << "五、计算题"
                            << "应用题";
    QTest::newRow("应用题") << "（五）应用题"
                            << "应用题";
    QTest::newRow("案例分析题") << "第五部分 案例分析题"
                                << "应用题";
    QTest::newRow("bare") << "单选题"
                          << "单选题";
    QTest::newRow("scoring rules")
        << "二、多项选择题：本题共4小题，每小题6分，共24分。在每小题给出的四个选项中，有多项符合"
           "题目要求。全部选对的得6分，选对但不全的得3分，有选错的得0分。"
        << "多选题";
    QTest::newRow("no prefix, scoring rules")
        << "多项选择题：本大题共5小题，每小题4分，共20分。在每小题给出的四个选项中，有多项符合题目"
           "要求，全部选对的得4分，部分选对的得2分。"
        << "多选题";
    QTest::newRow("primary, no 题") << "三、判断。"
                                    << "判断题";
    QTest::newRow("primary, 解决问题") << "四、解决问题。"
                                       << "应用题";
    QTest::newRow("English part") << "第一节 单项填空（共15小题；每小题1分，满分15分）"
                                  << "单选题";
    QTest::newRow("Markdown") << "## 四、填空题"
                              << "填空题";
    QTest::newRow("web bold") << "**五、简答题**"
                              << "应用题";
}

void PaperReaderTest::headingSetsTheType()
{
    QFETCH(QString, heading);
    QFETCH(QString, type);
    // The same question under each heading: the heading decides, not the options.
    const auto questions
        = read(heading + "\n1. 题目文字\nA. 甲\nB. 乙\n答案：A\n2. 第二题\n答案：B\n");
    QCOMPARE(questions.size(), 2);
    QCOMPARE(questionTypeText(questions[0].type), type);
    QCOMPARE(questionTypeText(questions[1].type), type);
}

void PaperReaderTest::questionNumbersAreRemoved_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("1.") << "1.中国的首都是哪里？";
    QTest::newRow("1、") << "1、中国的首都是哪里？";
    QTest::newRow("1．") << "1．中国的首都是哪里？";
    QTest::newRow("full-width digit") << "１．中国的首都是哪里？";
    QTest::newRow("（1）") << "（1）中国的首都是哪里？";
    QTest::newRow("(1)") << "(1) 中国的首都是哪里？";
    QTest::newRow("第1题") << "第1题 中国的首都是哪里？";
    QTest::newRow("第1题：") << "第1题：中国的首都是哪里？";
}

void PaperReaderTest::questionNumbersAreRemoved()
{
    QFETCH(QString, line);
    const auto questions = read(line + "\nA. 北京\nB. 上海\n答案：A");
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions[0].timu, QString("中国的首都是哪里？"));
    QCOMPARE(questions[0].number, QString("1"));
    QCOMPARE(options(questions[0]).mid(0, 2), QStringList({ "北京", "上海" }));
}

void PaperReaderTest::optionMarkers_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QStringList>("expected");
    const QStringList cities { "北京", "上海", "广州", "深圳", "", "" };
    QTest::newRow("A.") << "A.北京\nB.上海\nC.广州\nD.深圳" << cities;
    QTest::newRow("A、") << "A、北京\nB、上海\nC、广州\nD、深圳" << cities;
    QTest::newRow("A．") << "A．北京\nB．上海\nC．广州\nD．深圳" << cities;
    QTest::newRow("Ａ．") << "Ａ．北京\nＢ．上海\nＣ．广州\nＤ．深圳" << cities;
    QTest::newRow("A)") << "A) 北京\nB) 上海\nC) 广州\nD) 深圳" << cities;
    QTest::newRow("A）") << "A）北京\nB）上海\nC）广州\nD）深圳" << cities;
    QTest::newRow("(A)") << "(A) 北京\n(B) 上海\n(C) 广州\n(D) 深圳" << cities;
    QTest::newRow("（A）") << "（A）北京\n（B）上海\n（C）广州\n（D）深圳" << cities;
    QTest::newRow("A:") << "A: 北京\nB: 上海\nC: 广州\nD: 深圳" << cities;
    QTest::newRow("A：") << "A：北京\nB：上海\nC：广州\nD：深圳" << cities;
    QTest::newRow("[A]") << "[A] 北京\n[B] 上海\n[C] 广州\n[D] 深圳" << cities;
    QTest::newRow("one line") << "A．北京　　B．上海　　C．广州　　D．深圳" << cities;
    QTest::newRow("two lines, tabs") << "A.北京\tB.上海\nC.广州\tD.深圳" << cities;
    QTest::newRow("no blanks") << "A．北京B．上海C．广州D．深圳" << cities;
    QTest::newRow("brackets, one line") << "(A)北京 (B)上海 (C)广州 (D)深圳" << cities;
    QTest::newRow("numbers") << "A．3×10^5 m/s　B．3×10^8 m/s\nC．1.5\tD．0"
                             << QStringList { "3×10^5 m/s", "3×10^8 m/s", "1.5", "0", "", "" };
}

void PaperReaderTest::optionMarkers()
{
    QFETCH(QString, options);
    QFETCH(QStringList, expected);
    const auto questions = read("1. 下列城市中哪个是首都？\n" + options + "\n答案：A\n");
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions[0].timu, QString("下列城市中哪个是首都？"));
    QCOMPARE(::options(questions[0]), expected);
    QCOMPARE(questions[0].warnings, QStringList());
}

void PaperReaderTest::lettersInsideWordsAreNoMarkers_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("timu");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("Vitamin A.")
        << "1. Which food is rich in Vitamin A. Choose one.\nA. Carrot\nB. Rice"
        << "Which food is rich in Vitamin A. Choose one."
        << QStringList({ "Carrot", "Rice", "", "", "", "" });
    QTest::newRow("option Vitamin A.")
        << "1. Which one?\nA. Vitamin A. and zinc\nB. Iron"
        << "Which one?" << QStringList({ "Vitamin A. and zinc", "Iron", "", "", "", "" });
    QTest::newRow("GDP.A") << "1. 指标是哪个？\nA. GDP.A 口径 B. CPI"
                           << "指标是哪个？"
                           << QStringList({ "GDP.A 口径", "CPI", "", "", "", "" });
    QTest::newRow("A,B两点") << "1. 已知线段\nA,B两点之间距离为 3，求中点。\nA. 1.5\nB. 3"
                             << "已知线段\r\nA,B两点之间距离为 3，求中点。"
                             << QStringList({ "1.5", "3", "", "", "", "" });
    QTest::newRow("连接A、B两点") << "1. 如何作图？\nA. 连接B、C两点\nB. 延长线段"
                                  << "如何作图？"
                                  << QStringList({ "连接B、C两点", "延长线段", "", "", "", "" });
}

void PaperReaderTest::lettersInsideWordsAreNoMarkers()
{
    QFETCH(QString, paper);
    QFETCH(QString, timu);
    QFETCH(QStringList, options);
    const auto questions = read(paper + "\n答案：A");
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions[0].timu, timu);
    QCOMPARE(::options(questions[0]), options);
}

void PaperReaderTest::answerForms_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("timu");
    QTest::addColumn<QString>("answer");
    const QString stem = "1. 中国的首都是（　　）。\nA. 上海\nB. 北京\nC. 广州\n";
    QTest::newRow("答案：") << stem + "答案：B"
                            << "中国的首都是（　　）。"
                            << "B";
    QTest::newRow("答案:") << stem + "答案: b"
                           << "中国的首都是（　　）。"
                           << "B";
    QTest::newRow("【答案】") << stem + "【答案】B"
                              << "中国的首都是（　　）。"
                              << "B";
    QTest::newRow("正确答案") << stem + "正确答案：B"
                              << "中国的首都是（　　）。"
                              << "B";
    QTest::newRow("参考答案") << stem + "参考答案：B"
                              << "中国的首都是（　　）。"
                              << "B";
    QTest::newRow("标准答案") << stem + "标准答案：B"
                              << "中国的首都是（　　）。"
                              << "B";
    QTest::newRow("full width") << stem + "答案：Ｂ"
                                << "中国的首都是（　　）。"
                                << "B";
    QTest::newRow("bare 答案") << stem + "答案 B"
                               << "中国的首都是（　　）。"
                               << "B";
    QTest::newRow("after the options") << stem.chopped(1) + "　答案：B"
                                       << "中国的首都是（　　）。"
                                       << "B";
    QTest::newRow("stem bracket") << "1. 中国的首都是（ B ）。\nA. 上海\nB. 北京\nC. 广州"
                                  << "中国的首都是（  ）。"
                                  << "B";
    QTest::newRow("stem bracket half width") << "1. 中国的首都是(B)\nA. 上海\nB. 北京\nC. 广州"
                                             << "中国的首都是（  ）"
                                             << "B";
    QTest::newRow("stem bracket full-width letter")
        << "1. 中国的首都是（Ｂ）\nA. 上海\nB. 北京\nC. 广州"
        << "中国的首都是（  ）"
        << "B";
    QTest::newRow("several letters, any order") << stem + "D. 天津\n答案：D、B"
                                                << "中国的首都是（　　）。"
                                                << "BD";
    QTest::newRow("answer line first")
        << "1. 中国的首都是（　　）。\n答案：B\nA. 上海\nB. 北京\nC. 广州"
        << "中国的首都是（　　）。"
        << "B";
}

void PaperReaderTest::answerForms()
{
    QFETCH(QString, paper);
    QFETCH(QString, timu);
    QFETCH(QString, answer);
    const auto questions = read(paper);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions[0].timu, timu);
    QCOMPARE(questions[0].answer, answer);
}

void PaperReaderTest::explanationNeverPollutesTheAnswer_data()
{
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QString>("why0");
    QTest::newRow("解析：") << "答案：B\n解析：北京是首都。"
                            << "北京是首都。";
    QTest::newRow("【解析】") << "【答案】B\n【解析】北京是首都。"
                              << "北京是首都。";
    QTest::newRow("答案解析：") << "答案：B\n答案解析：北京是首都。"
                                << "北京是首都。";
    QTest::newRow("one line") << "【答案】B【解析】北京是首都，A 和 C 不是。"
                              << "北京是首都，A 和 C 不是。";
    QTest::newRow("two lines") << "【答案】B\n【解析】北京是首都。\n上海不是。"
                               << "北京是首都。\r\n上海不是。";
    QTest::newRow("explanation first") << "【解析】北京是首都。\n【答案】B"
                                       << "北京是首都。";
    QTest::newRow("remark after letter") << "答案：B（北京）"
                                         << "（北京）";
}

void PaperReaderTest::explanationNeverPollutesTheAnswer()
{
    QFETCH(QString, tail);
    QFETCH(QString, why0);
    const auto questions = read("1. 首都？\nA. 上海\nB. 北京\nC. 广州\n" + tail);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions[0].answer, QString("B"));
    QCOMPARE(questions[0].why0, why0);
    QCOMPARE(questions[0].options[2], QString("广州"));
}

void PaperReaderTest::answerSheets_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::newRow("1-5 ABCDA") << "1-5 BCDAB";
    QTest::newRow("1～5：ABCDA") << "1～5：BCDAB";
    QTest::newRow("two ranges") << "1-3 BCD 4-5 AB";
    QTest::newRow("1.A 2.B") << "1.B 2.C 3.D 4.A 5.B";
    QTest::newRow("１．Ａ") << "１．Ｂ　２．Ｃ　３．Ｄ　４．Ａ　５．Ｂ";
    QTest::newRow("answer section") << "参考答案\n1-5 BCDAB";
    QTest::newRow("answer section, one a line") << "参考答案：\n1.B\n2.C\n3.D\n4.A\n5.B";
    QTest::newRow("table") << "题号\t1\t2\t3\t4\t5\n答案\tB\tC\tD\tA\tB";
    QTest::newRow("sheet first") << "";
}

void PaperReaderTest::answerSheets()
{
    QFETCH(QString, sheet);
    QString paper = "一、单项选择题\n";
    if (sheet.isEmpty())
        paper = "答案：1-5 BCDAB\n" + paper;
    for (int i = 1; i <= 5; ++i)
        paper += QString("%1. 第%1题\nA. 甲\nB. 乙\nC. 丙\nD. 丁\n").arg(i);
    paper += "\n" + sheet;
    const auto questions = read(paper);
    QCOMPARE(questions.size(), 5);
    QStringList answers;
    for (const auto &question : questions)
        answers << question.answer;
    QCOMPARE(answers, QStringList({ "B", "C", "D", "A", "B" }));
    QCOMPARE(questions[4].options[3], QString("丁"));
}

void PaperReaderTest::answerSectionWithExplanations()
{
    const auto questions = read("一、单选题\n1. 一加一？\nA. 1\nB. 2\n2. 二加二？\nA. 4\nB. 5\n"
                                "二、填空题\n1. 首都是____。\n"
                                "参考答案及解析\n一、单选题\n1. B "
                                "【解析】一加一等于二。\n2.【答案】A\n【解析】二加二等于四。\n"
                                "二、填空题\n1. 北京\n（写“北平”不给分）");
    QCOMPARE(questions.size(), 3);
    QCOMPARE(questions[0].answer, QString("B"));
    QCOMPARE(questions[0].why0, QString("一加一等于二。"));
    QCOMPARE(questions[1].answer, QString("A"));
    QCOMPARE(questions[1].why0, QString("二加二等于四。"));
    QCOMPARE(questionTypeText(questions[2].type), QString("填空题"));
    QCOMPARE(questions[2].answer, QString("任意"));
    QCOMPARE(questions[2].options[0], QString("北京\r\n（写“北平”不给分）"));
}

void PaperReaderTest::trueFalseWords_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("answer");
    QTest::newRow("对") << "答案：对"
                        << "A";
    QTest::newRow("错") << "答案：错"
                        << "B";
    QTest::newRow("√") << "答案：√"
                       << "A";
    QTest::newRow("×") << "答案：×"
                       << "B";
    QTest::newRow("正确") << "【答案】正确"
                          << "A";
    QTest::newRow("错误") << "【答案】错误"
                          << "B";
    QTest::newRow("T") << "答案：T"
                       << "A";
    QTest::newRow("F") << "答案：F"
                       << "B";
    QTest::newRow("bracket √") << ""
                               << "A";
}

void PaperReaderTest::trueFalseWords()
{
    QFETCH(QString, written);
    QFETCH(QString, answer);
    // Under a heading and without one: the answer word alone makes it a true/false question.
    const QString stem
        = written.isEmpty() ? "1. 地球是圆的。（√）\n" : "1. 地球是圆的。\n" + written + "\n";
    for (const QString &heading : { QString("三、判断题\n"), QString() }) {
        const auto questions = read(heading + stem);
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questionTypeText(questions[0].type), QString("判断题"));
        QCOMPARE(questions[0].answer, answer);
        QCOMPARE(options(questions[0]), QStringList({ "正确", "错误", "", "", "", "" }));
        QCOMPARE(questions[0].warnings, QStringList());
    }
}

void PaperReaderTest::writtenAnswersGoToOptionA()
{
    const auto questions
        = read("四、填空题\n1. 中国的首都是______。\n答案：北京\n"
               "五、简答题\n2. "
               "简述光合作用。\n答案：植物利用光能，\n把二氧化碳和水合成有机物。\n解析：见课本。");
    QCOMPARE(questions.size(), 2);
    QCOMPARE(questionTypeText(questions[0].type), QString("填空题"));
    QCOMPARE(questions[0].answer, QString("任意"));
    QCOMPARE(options(questions[0]), QStringList({ "北京", "", "", "", "", "" }));
    QCOMPARE(questionTypeText(questions[1].type), QString("应用题"));
    QCOMPARE(questions[1].answer, QString("任意"));
    QCOMPARE(questions[1].options[0], QString("植物利用光能，\r\n把二氧化碳和水合成有机物。"));
    QCOMPARE(questions[1].why0, QString("见课本。"));
}

void PaperReaderTest::typeWithoutHeading_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("type");
    QTest::newRow("options, one letter") << "1. 题？\nA. 甲\nB. 乙\n答案：A"
                                         << ""
                                         << "单选题";
    QTest::newRow("options, two letters") << "1. 题？\nA. 甲\nB. 乙\n答案：AB"
                                          << ""
                                          << "多选题";
    QTest::newRow("true/false word") << "1. 题。\n答案：对"
                                     << ""
                                     << "判断题";
    QTest::newRow("true/false options") << "1. 题。\nA．正确 B．错误\n答案：B"
                                        << ""
                                        << "判断题";
    QTest::newRow("blank") << "1. 首都是____。\n答案：北京"
                           << ""
                           << "填空题";
    QTest::newRow("neither") << "1. 求 x。\n答案：x=2"
                             << ""
                             << "应用题";
    QTest::newRow("formula is no truth") << "1. 写出牛顿第二定律。\n答案：F=ma"
                                         << ""
                                         << "应用题";
    QTest::newRow("--type wins") << "1. 题？\nA. 甲\nB. 乙\n答案：AB"
                                 << "单选题"
                                 << "单选题";
    QTest::newRow("heading beats --type") << "二、多选题\n1. 题？\nA. 甲\nB. 乙\n答案：AB"
                                          << "单选题"
                                          << "多选题";
    QTest::newRow("选择题 heading") << "一、选择题\n1. 题？\nA. 甲\nB. 乙\n答案：BA"
                                    << ""
                                    << "多选题";
}

void PaperReaderTest::typeWithoutHeading()
{
    QFETCH(QString, question);
    QFETCH(QString, given);
    QFETCH(QString, type);
    const auto questions = read(question, given);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questionTypeText(questions[0].type), type);
}

void PaperReaderTest::questionsWithoutBlankLineStaySeparate()
{
    const auto questions
        = read("1. 第一题？\nA. 甲\nB. 乙\n答案：A\n2. 第二题？\nA. 丙\nB. 丁\n答案：B\n"
               "3、第三题？A. 戊 B. 己 答案：A\n4. 第四题？（B）\nA. 庚\nB. 辛");
    QCOMPARE(questions.size(), 4);
    QCOMPARE(questions[0].options[1], QString("乙"));
    QCOMPARE(questions[1].timu, QString("第二题？"));
    QCOMPARE(questions[1].options[0], QString("丙"));
    QCOMPARE(questions[1].answer, QString("B"));
    QCOMPARE(questions[2].timu, QString("第三题？A. 戊 B. 己"));
    QCOMPARE(questions[3].answer, QString("B"));
    QCOMPARE(questions[3].options[1], QString("辛"));
}

void PaperReaderTest::subQuestionsStayInTheirQuestion()
{
    const auto questions
        = read("五、计算题\n1. 一辆车行驶 100 km。\n(1) 用时 2 h，求速度。\n(2) 求 3 h 的路程。\n"
               "答案：(1) 50 km/h\n(2) 150 km\n2. 第二题。");
    QCOMPARE(questions.size(), 2);
    QCOMPARE(questions[0].timu,
        QString("一辆车行驶 100 km。\r\n(1) 用时 2 h，求速度。\r\n(2) 求 3 h 的路程。"));
    QCOMPARE(questions[0].options[0], QString("(1) 50 km/h\r\n(2) 150 km"));
}

void PaperReaderTest::warnings_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QStringList>("warnings");
    QTest::newRow("no answer") << "一、单选题\n1. 题？\nA. 甲\nB. 乙"
                               << QStringList { "no-answer" };
    QTest::newRow("no true/false answer") << "三、判断题\n1. 题。" << QStringList { "no-answer" };
    QTest::newRow("no written answer") << "四、填空题\n1. 题____。" << QStringList { "no-answer" };
    QTest::newRow("letter without option")
        << "1. 题？\nA. 甲\nB. 乙\n答案：E" << QStringList { "answer-no-option" };
    QTest::newRow("one option") << "一、单选题\n1. 题？\nA. 甲\n答案：A"
                                << QStringList { "few-options" };
    QTest::newRow("no options") << "一、单选题\n1. 题？\n答案：A"
                                << QStringList { "answer-no-option", "few-options" };
    QTest::newRow("several letters, single")
        << "一、单选题\n1. 题？\nA. 甲\nB. 乙\n答案：AB" << QStringList { "many-answers" };
    QTest::newRow("clean") << "1. 题？\nA. 甲\nB. 乙\n答案：B" << QStringList {};
}

void PaperReaderTest::warnings()
{
    QFETCH(QString, paper);
    QFETCH(QStringList, warnings);
    const auto questions = read(paper);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions[0].warnings, warnings);
}

void PaperReaderTest::moreThanSixOptionsAreWarnedNotDropped()
{
    const auto questions = read("1. 八个数？\nA. 1 B. 2 C. 3 D. 4\nE. 5 F. 6 G. 7 H. 8\n答案：B\n"
                                "2. 题？\nA. 1 B. 2\n答案：B\n3. 题？\nA. 1 B. 2\n答案：B");
    QCOMPARE(questions.size(), 3);
    QCOMPARE(options(questions[0]), QStringList({ "1", "2", "3", "4", "5", "6" }));
    QCOMPARE(questions[0].extraOptions, QStringList({ "7", "8" }));
    QCOMPARE(questions[0].warnings, QStringList { "many-options" });
    // The same question and answer twice: the second is the duplicate.
    QCOMPARE(questions[1].warnings, QStringList());
    QCOMPARE(questions[2].warnings, QStringList { "duplicate" });
}

void PaperReaderTest::sourceLinesAndText()
{
    const auto questions = read("期末考试\n注意事项：……\n\n一、单选题\n1. 题一？\nA. 甲\nB. "
                                "乙\n答案：A\n\n2. 题二？\nA. 丙\nB. 丁\n");
    QCOMPARE(questions.size(), 2);
    QCOMPARE(questions[0].firstLine, 5);
    QCOMPARE(questions[0].lastLine, 8);
    QCOMPARE(questions[0].source, QString("1. 题一？\r\nA. 甲\r\nB. 乙\r\n答案：A"));
    QCOMPARE(questions[1].firstLine, 10);
    QCOMPARE(questions[1].lastLine, 12);
}

void PaperReaderTest::keyPartsFollowTheirSections()
{
    // Numbers start again in each section; the key leaves the choice section out and names its
    // parts by type, so its answers still reach the right questions.
    const auto questions = read("一、单选题\n1．甲？\nA．是 B．否\n2．乙？\nA．是 B．否\n"
                                "二、判断题\n1．地球是圆的。\n2．太阳绕地球转。\n"
                                "三、填空题\n1．中国的首都是____。\n"
                                "参考答案\n二、判断题\n1．√　2．×\n三、填空题\n1．北京\n");
    QCOMPARE(questions.size(), 5);
    QCOMPARE(questions[0].answer, QString());
    QCOMPARE(questions[2].answer, QString("A"));
    QCOMPARE(questions[3].answer, QString("B"));
    QCOMPARE(questions[4].options[0], QString("北京"));
    QCOMPARE(questions[0].notes, QStringList { "答案里没有第 1 题的答案" });
}

void PaperReaderTest::sameStemWithOtherOptionsIsNoDuplicate()
{
    const auto questions = read("1．下列说法正确的是（　　）\nA．甲 B．乙\n答案：A\n"
                                "2．下列说法正确的是（　　）\nA．丙 B．丁\n答案：A\n"
                                "3．下列说法正确的是（　　）\nA．丙 B．丁\n答案：A\n");
    QCOMPARE(questions.size(), 3);
    QCOMPARE(questions[1].warnings, QStringList());
    QCOMPARE(questions[2].warnings, QStringList { "duplicate" });
}

QTEST_GUILESS_MAIN(PaperReaderTest)
#include "tst_paper_reader.moc"
