#include "authoring/editing_aids.h"
#include "authoring/outside_programs.h"
#include "support/scripted_interaction.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Options = std::array<QString, 6>;

// The small commands of the question windows, over plain values.
class EditingAidsTest : public QObject
{
    Q_OBJECT

private slots:
    void optionLabelsMarkAnswers_data();
    void optionLabelsMarkAnswers();
    void answerUpToLastOption_data();
    void answerUpToLastOption();
    void answerDoubleClickAndDifficulty();
    void templates();
    void resetKeepsTrueFalseOptions();
    void blankMaker_data();
    void blankMaker();
    void fillCommandsAskInTheAddWindowOnly();
    void blanksAndClipboard();
    void drawStartsFromBesideTheProgram();
};

void EditingAidsTest::optionLabelsMarkAnswers_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QString>("answer");
    QTest::newRow("多选 A B D") << QList<int> { 0, 1, 3 } << QString() << true
                                << QStringLiteral("ABD");
    QTest::newRow("多选 typed C, then B D")
        << QList<int> { 1, 3 } << QStringLiteral("C") << true << QStringLiteral("CBD");
    QTest::newRow("多选 A starts anew")
        << QList<int> { 1, 0 } << QStringLiteral("C") << true << QStringLiteral("A");
    QTest::newRow("单选 B then C")
        << QList<int> { 1, 2 } << QString() << false << QStringLiteral("C");
    QTest::newRow("单选 F") << QList<int> { 5 } << QStringLiteral("A") << false
                            << QStringLiteral("F");
}

void EditingAidsTest::optionLabelsMarkAnswers()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QString, typed);
    QFETCH(bool, multiple);
    QString answer = typed;
    for (int option : clicks)
        answer = answerAfterOptionClick(option, answer, multiple);
    QTEST(answer, "answer");
}

void EditingAidsTest::answerUpToLastOption_data()
{
    QTest::addColumn<Options>("options");
    QTest::addColumn<QString>("answer");
    QTest::newRow("A B D filled, C empty")
        << Options { "a", "b", "", "d", "", "" } << QStringLiteral("ABCD");
    QTest::newRow("only A") << Options { "a", "", "", "", "", "" } << QStringLiteral("A");
    QTest::newRow("all six") << Options { "a", "b", "c", "d", "e", "f" }
                             << QStringLiteral("ABCDEF");
    QTest::newRow("none keeps the answer") << Options {} << QStringLiteral("B");
}

void EditingAidsTest::answerUpToLastOption()
{
    QFETCH(Options, options);
    QTEST(::answerUpToLastOption(options, QStringLiteral("B")), "answer");
}

void EditingAidsTest::answerDoubleClickAndDifficulty()
{
    QCOMPARE(
        answerOnDoubleClick(QuestionType::FillIn), std::optional<QString>(QStringLiteral("任意")));
    QCOMPARE(answerOnDoubleClick(QuestionType::Applied), std::nullopt);
    QCOMPARE(answerOnDoubleClick(QuestionType::Single), std::nullopt);
    QCOMPARE(toggledDifficulty(QStringLiteral("普通")), QStringLiteral("困难"));
    QCOMPARE(toggledDifficulty(QStringLiteral("困难")), QStringLiteral("普通"));
    QCOMPARE(toggledDifficulty(QString()), QStringLiteral("普通"));
}

void EditingAidsTest::templates()
{
    QString timu = QStringLiteral("下列说法正确的是（）");
    QString saved;
    questionTemplate(timu, saved);
    QCOMPARE(saved, QStringLiteral("下列说法正确的是（）"));
    timu.clear();
    questionTemplate(timu, saved);
    QCOMPARE(timu, saved);

    QString empty;
    QString none;
    questionTemplate(empty, none);
    QVERIFY(empty.isEmpty());

    QString why0 = QStringLiteral("--");
    recallExplanation(why0, QString());
    QCOMPARE(why0, QStringLiteral("--"));
    recallExplanation(why0, QStringLiteral("【案例分析题】"));
    QCOMPARE(why0, QStringLiteral("【案例分析题】"));
}

void EditingAidsTest::resetKeepsTrueFalseOptions()
{
    const EditableBoxes filled { QStringLiteral("题"), QStringLiteral("AB"),
        { "a", "b", "c", "d", "e", "f" }, QStringLiteral("困难"), QStringLiteral("解析") };
    EditableBoxes boxes = filled;
    resetBoxes(boxes, QuestionType::Multiple);
    QCOMPARE(boxes,
        (EditableBoxes { QString(), QString(), {}, QStringLiteral("普通"), QStringLiteral("--") }));
    boxes = filled;
    resetBoxes(boxes, QuestionType::TrueFalse);
    QCOMPARE(boxes.options, (Options { "正确", "错误", "", "", "", "" }));
    QVERIFY(boxes.timu.isEmpty() && boxes.answer.isEmpty());
}

void EditingAidsTest::blankMaker_data()
{
    QTest::addColumn<QString>("timu");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("optionA");
    QTest::addColumn<QString>("blanked");
    QTest::addColumn<QString>("optionAAfter");

    QTest::newRow("word twice") << QStringLiteral("电压和电压表") << QStringLiteral("电压")
                                << int(QuestionType::Single) << QString()
                                << QStringLiteral("（）和（）表") << QString();
    QTest::newRow("填空题 keeps the question in A")
        << QStringLiteral("水的沸点是100度") << QStringLiteral("100") << int(QuestionType::FillIn)
        << QString() << QStringLiteral("水的沸点是（）度") << QStringLiteral("水的沸点是100度");
    QTest::newRow("应用题 with A filled keeps A")
        << QStringLiteral("求x") << QStringLiteral("x") << int(QuestionType::Applied)
        << QStringLiteral("答") << QStringLiteral("求（）") << QStringLiteral("答");
    QTest::newRow("case-sensitive")
        << QStringLiteral("Abc abc") << QStringLiteral("abc") << int(QuestionType::Single)
        << QString() << QStringLiteral("Abc （）") << QString();
    QTest::newRow("selection across a line break")
        << QStringLiteral("甲\r\n乙丙")
        << QStringLiteral("甲") + QChar(0x2029) + QStringLiteral("乙") << int(QuestionType::Single)
        << QString() << QStringLiteral("（）丙") << QString();
}

void EditingAidsTest::blankMaker()
{
    QFETCH(QString, timu);
    QFETCH(QString, selection);
    QFETCH(int, type);
    QFETCH(QString, optionA);
    EditableBoxes boxes;
    boxes.timu = timu;
    boxes.options[0] = optionA;
    QVERIFY(makeBlank(boxes, selection, QuestionType(type)));
    QTEST(boxes.timu, "blanked");
    QTEST(boxes.options[0], "optionAAfter");

    EditableBoxes untouched = boxes;
    QVERIFY(!makeBlank(untouched, QString(), QuestionType(type)));
    QCOMPARE(untouched, boxes);
}

void EditingAidsTest::fillCommandsAskInTheAddWindowOnly()
{
    ScriptedInteraction dialogs;
    Options options { "a", "b", "c", "d", "e", "f" };
    dialogs.expectYesNo(false);
    QVERIFY(!fillPictureOptions(options, dialogs, PasteWindow::AddQuestion));
    QCOMPARE(options[0], QStringLiteral("a"));
    dialogs.expectYesNo(true);
    QVERIFY(fillPictureOptions(options, dialogs, PasteWindow::AddQuestion));
    QCOMPARE(options, (Options { "如图A", "如图B", "如图C", "如图D", "e", "f" }));
    QCOMPARE(dialogs.dialogs().last().title, QStringLiteral("是否自动填写选项"));
    QCOMPARE(
        dialogs.dialogs().last().text, QStringLiteral("确定要把选项自动填写上“如图A、如图B....”?"));

    Options edited;
    QVERIFY(fillPictureOptions(edited, dialogs, PasteWindow::EditQuestion));
    QCOMPARE(edited[3], QStringLiteral("如图D"));

    dialogs.expectYesNo(true);
    QVERIFY(fillNoneOptions(options, dialogs));
    QCOMPARE(options, (Options { "如图A", "如图B", "无", "无", "e", "f" }));
    QCOMPARE(dialogs.dialogs().last().text, QStringLiteral("确定要把C、D选项自动填写上“无”?"));
    clearOptionsAToD(options);
    QCOMPARE(options, (Options { "", "", "", "", "e", "f" }));
    QVERIFY(dialogs.allAnswered());
}

void EditingAidsTest::blanksAndClipboard()
{
    QCOMPARE(withoutBlanks(QStringLiteral("a b  c\u3000d")), QStringLiteral("abc\u3000d"));
    QCOMPARE(optionFromClipboard(QStringLiteral("x?y??")),
        std::optional<QString>(QStringLiteral("x y  ")));
    QCOMPARE(optionFromClipboard(QString()), std::nullopt);
    QCOMPARE(explanationFromClipboard(QStringLiteral("见?第3条")),
        std::optional<QString>(QStringLiteral("见?第3条")));
    QCOMPARE(explanationFromClipboard(QString()), std::nullopt);
}

void EditingAidsTest::drawStartsFromBesideTheProgram()
{
    QTemporaryDir folder;
    ScriptedInteraction dialogs;
    dialogs.expectInform();
    startDraw(folder.path(), dialogs);
    QVERIFY(dialogs.startedPrograms().isEmpty());
    QVERIFY(dialogs.lastMessage().contains(programPath(folder.path(), kDrawProgram)));

    startCopyFilePathTool(folder.path(), dialogs);
    QVERIFY(dialogs.startedPrograms().isEmpty());

    for (const QString &name : { kDrawProgram, kCopyFilePathProgram }) {
        QFile program(programPath(folder.path(), name));
        QVERIFY(program.open(QIODevice::WriteOnly));
    }
    startDraw(folder.path(), dialogs);
    startCopyFilePathTool(folder.path(), dialogs);
    QCOMPARE(dialogs.startedPrograms().size(), 2);
    QCOMPARE(dialogs.startedPrograms()[0].path, programPath(folder.path(), kDrawProgram));
    QCOMPARE(dialogs.startedPrograms()[1].path, programPath(folder.path(), kCopyFilePathProgram));

    dialogs.setProgramsStart(false);
    dialogs.expectInform();
    startDraw(folder.path(), dialogs);
    QVERIFY(dialogs.lastMessage().startsWith(QStringLiteral("画图板启动失败")));
    QVERIFY(dialogs.allAnswered());
}

QTEST_GUILESS_MAIN(EditingAidsTest)
#include "tst_editing_aids.moc"
