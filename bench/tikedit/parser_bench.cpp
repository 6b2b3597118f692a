// Times the pasted-question parser on large pastes and prints milliseconds per run and per MB
// of UTF-8 text. Each figure is the fastest of several runs, after one warm-up.

#include "authoring/pasted_question_parser.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <limits>

namespace {

constexpr int kRuns = 7;

QString question(int number)
{
    return QStringLiteral("%1、下列关于电路的说法，哪一项是正确的？（ ）\r\n"
                          "A．电阻两端的电压与通过它的电流成正比\r\n"
                          "B、并联电路中各支路电压相等\r\n"
                          "C，串联电路中电流处处相等\r\n"
                          "D.以上说法都正确\r\n"
                          "参考答案：D\r\n"
                          "解析：欧姆定律 U=IR，It's standard.\r\n")
        .arg(number);
}

QString oneLargeQuestion(qsizetype utf8Bytes)
{
    // One question whose text is a long reading passage, as pasted from a case study.
    const QString sentence
        = QStringLiteral("某变电站在运行中发现主变压器油温异常升高，值班人员立即检查冷却系统? ");
    QString passage;
    while (passage.toUtf8().size() < utf8Bytes)
        passage += sentence.repeated(256) + QStringLiteral("\r\n");
    return passage
        + QStringLiteral("A.停电检查\r\nB.继续运行\r\nC.降低负荷\r\nD.通知检修\r\n答案：AC");
}

QString concatenatedQuestions(int count)
{
    QString text;
    for (int i = 1; i <= count; ++i)
        text += question(i);
    return text;
}

struct Case
{
    const char *name;
    QString pasted;
    QuestionType ticked;
    PasteWindow window;
};

void measure(QTextStream &out, const Case &benchCase)
{
    const PasteInput input { benchCase.pasted, {}, benchCase.ticked, benchCase.window };
    const double megabytes = benchCase.pasted.toUtf8().size() / (1024.0 * 1024.0);

    qsizetype sink = parsePastedQuestion(input).timu.size();
    qint64 best = std::numeric_limits<qint64>::max();
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QuestionBoxes boxes = parsePastedQuestion(input);
        best = std::min(best, timer.nsecsElapsed());
        sink += boxes.timu.size() + boxes.options[0].size();
    }
    const double milliseconds = best / 1e6;
    out << QStringLiteral("%1: %2 MB, %3 ms, %4 ms/MB (result size %5)")
               .arg(QString::fromUtf8(benchCase.name))
               .arg(megabytes, 0, 'f', 2)
               .arg(milliseconds, 0, 'f', 2)
               .arg(milliseconds / megabytes, 0, 'f', 2)
               .arg(sink / (kRuns + 1))
        << Qt::endl;
}

} // namespace

int main()
{
    QTextStream out(stdout);
    const QString tenThousand = concatenatedQuestions(10000);
    const Case cases[] = {
        { "1 MB paste, 单选题", oneLargeQuestion(1024 * 1024), QuestionType::Single,
            PasteWindow::AddQuestion },
        { "10,000 questions, 多选题", tenThousand, QuestionType::Multiple,
            PasteWindow::AddQuestion },
        { "10,000 questions, 判断题", tenThousand, QuestionType::TrueFalse,
            PasteWindow::AddQuestion },
        { "10,000 questions, edit window", tenThousand, QuestionType::Single,
            PasteWindow::EditQuestion },
        { "10 MB of \"A.\"", QStringLiteral("A.").repeated(5 * 1024 * 1024), QuestionType::Single,
            PasteWindow::AddQuestion },
        { "10 MB of \"A、\", edit window", QStringLiteral("A、").repeated(10 * 1024 * 1024 / 4),
            QuestionType::Single, PasteWindow::EditQuestion },
    };
    for (const Case &benchCase : cases)
        measure(out, benchCase);
    return 0;
}
