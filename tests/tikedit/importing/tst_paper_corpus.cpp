#include "docx_writer.h"
#include "importing/paper_file.h"
#include "importing/paper_reader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Papers written for these tests in the many forms editors receive (copies from PDFs, web pages,
// Markdown and Word; every subject, primary school to adult exams), each beside the questions a
// reader of the paper finds in it, written by hand. The test prints, per paper, how many
// questions came out right in every part (type, stem, options, answer, explanation) and asks
// for 98 % over all.

namespace {

const QString kCorpus = QStringLiteral(QUELVO_SOURCE_DIR "/tests/tikedit/importing/corpus");

struct Expected
{
    QString type;
    QString timu;
    std::array<QString, 6> options;
    QString answer;
    QString why0;
};

// "=== 单选题" opens a question; its stem's lines follow, then "A: …" … "F: …", "answer: …" and
// "why: …"; a line that opens no field goes on with the one before it. For 判断题 the answer is
// 对 or 错; for 填空题 and 应用题 the answer text (stored in option A).
QList<Expected> readExpected(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Expected> list;
    QString *field = nullptr;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(QStringLiteral("=== "))) {
            list << Expected {};
            list.last().type = line.mid(4).trimmed();
            field = &list.last().timu;
            continue;
        }
        if (list.isEmpty())
            continue;
        Expected &q = list.last();
        QString *opened = nullptr;
        qsizetype cut = 0;
        if (line.size() >= 2 && line[0] >= u'A' && line[0] <= u'F' && line[1] == u':') {
            opened = &q.options[line[0].unicode() - u'A'];
            cut = 2;
        } else if (line.startsWith(QStringLiteral("answer:"))) {
            opened = &q.answer;
            cut = 7;
        } else if (line.startsWith(QStringLiteral("why:"))) {
            opened = &q.why0;
            cut = 4;
        }
        if (opened) {
            field = opened;
            *field = line.mid(cut).trimmed();
        } else if (field) {
            if (!field->isEmpty() || field != &q.timu)
                *field += QStringLiteral("\r\n");
            *field += line;
        }
    }
    for (Expected &q : list) {
        // Trailing blank lines between questions belong to none.
        while (q.timu.endsWith(QStringLiteral("\r\n")))
            q.timu.chop(2);
        for (QString *text : { &q.answer, &q.why0 }) {
            while (text->endsWith(QStringLiteral("\r\n")))
                text->chop(2);
        }
        for (QString &option : q.options) {
            while (option.endsWith(QStringLiteral("\r\n")))
                option.chop(2);
        }
        // The stored form of the written and true/false answers.
        if (q.type == u"判断题") {
            q.options[0] = QStringLiteral("正确");
            q.options[1] = QStringLiteral("错误");
            q.answer = q.answer == u"对" ? QStringLiteral("A")
                : q.answer == u"错"      ? QStringLiteral("B")
                                         : QString();
        } else if (q.type == u"填空题" || q.type == u"应用题") {
            q.options[0] = q.answer;
            q.answer = QStringLiteral("任意");
        }
    }
    return list;
}

QStringList differences(const Expected &expected, const PaperQuestion &got)
{
    QStringList wrong;
    const auto check = [&](const QString &what, const QString &want, const QString &have) {
        if (want != have)
            wrong << QStringLiteral("%1: want «%2» got «%3»").arg(what, want, have);
    };
    check(QStringLiteral("type"), expected.type, questionTypeText(got.type));
    check(QStringLiteral("timu"), expected.timu, got.timu);
    for (int i = 0; i < 6; ++i)
        check(QStringLiteral("S") + QChar(char16_t(u'A' + i)), expected.options[i], got.options[i]);
    check(QStringLiteral("answer"), expected.answer, got.answer);
    check(QStringLiteral("why0"), expected.why0, got.why0);
    return wrong;
}

struct Score
{
    int right = 0;
    int total = 0;
};

// Questions are matched in order; an extra or a lost question costs itself, not the rest.
Score score(const QString &name, const QList<Expected> &expected, const QList<PaperQuestion> &got)
{
    Score result;
    result.total = int(expected.size());
    qsizetype from = 0;
    for (const Expected &want : expected) {
        qsizetype match = -1;
        for (qsizetype j = from; j < got.size() && j < from + 3 && match < 0; ++j) {
            if (got[j].timu == want.timu)
                match = j;
        }
        if (match < 0 && from < got.size())
            match = from;
        if (match < 0) {
            qInfo().noquote() << name << "missing:" << want.timu.left(30);
            continue;
        }
        const QStringList wrong = differences(want, got[match]);
        if (wrong.isEmpty())
            ++result.right;
        else
            qInfo().noquote() << name << "question" << got[match].number << wrong.join(u"; ");
        from = match + 1;
    }
    if (got.size() != expected.size())
        qInfo().noquote() << name << "read" << got.size() << "questions, the paper has"
                          << expected.size();
    return result;
}

QString omml(const QString &inner)
{
    return QStringLiteral("{math:") + inner + QStringLiteral(":math}");
}

QString run(const QString &text)
{
    return QStringLiteral("<m:r><m:t>") + text + QStringLiteral("</m:t></m:r>");
}

QString fraction(const QString &num, const QString &den)
{
    return QStringLiteral("<m:f><m:num>%1</m:num><m:den>%2</m:den></m:f>").arg(num, den);
}

QString power(const QString &base, const QString &exponent)
{
    return QStringLiteral("<m:sSup><m:e>%1</m:e><m:sup>%2</m:sup></m:sSup>").arg(base, exponent);
}

// Questions and options numbered by Word's lists, the sections by a list of their own.
QByteArray wordLists()
{
    DocxWriter docx;
    const int sections = docx.list({ { "chineseCounting", "%1、" } });
    const int questions = docx.list({ { "decimal", "%1．" }, { "upperLetter", "%2．" } });
    docx.paragraph(QStringLiteral("七年级生物第一学期期中考试"));
    docx.listParagraph(sections, 0, QStringLiteral("单项选择题（每题3分）"));
    docx.listParagraph(questions, 0, QStringLiteral("细胞中的能量转换器是（　　）"));
    for (const QString &option : QStringList { "线粒体", "细胞核", "细胞膜", "细胞壁" })
        docx.listParagraph(questions, 1, option);
    docx.paragraph(QStringLiteral("答案：A"));
    docx.listParagraph(questions, 0, QStringLiteral("植物细胞特有的结构是（　　）"));
    for (const QString &option : QStringList { "细胞膜", "细胞质", "细胞壁", "细胞核" })
        docx.listParagraph(questions, 1, option);
    docx.paragraph(QStringLiteral("答案：C"));
    docx.listParagraph(sections, 0, QStringLiteral("判断题"));
    docx.listParagraph(questions, 0, QStringLiteral("所有生物都是由细胞构成的。"));
    docx.paragraph(QStringLiteral("答案：×"));
    docx.listParagraph(
        questions, 0, QStringLiteral("显微镜的放大倍数是目镜与物镜放大倍数的乘积。"));
    docx.paragraph(QStringLiteral("答案：√"));
    return docx.bytes();
}

QByteArray wordFormulas()
{
    DocxWriter docx;
    docx.paragraph(QStringLiteral("高一数学函数测试"));
    docx.paragraph(QStringLiteral("一、选择题"));
    docx.paragraph(QStringLiteral("1．方程")
        + omml(power(run("x"), run("2")) + run("=") + fraction(run("1"), run("4")))
        + QStringLiteral("的解是（　　）"));
    docx.paragraph(QStringLiteral("A．") + omml(run("x=±") + fraction(run("1"), run("2")))
        + QStringLiteral("\tB．") + omml(run("x=") + fraction(run("1"), run("2")))
        + QStringLiteral("\tC．") + omml(run("x=±") + fraction(run("1"), run("4")))
        + QStringLiteral("\tD．无解"));
    docx.paragraph(QStringLiteral("2．计算")
        + omml(QStringLiteral("<m:rad><m:radPr><m:degHide m:val=\"1\"/></m:radPr><m:deg/><m:e>")
            + run("16") + QStringLiteral("</m:e></m:rad>") + run("+") + power(run("2"), run("-1")))
        + QStringLiteral("的值为（　　）"));
    docx.paragraph(QStringLiteral("A．4.5　B．8　C．") + omml(fraction(run("9"), run("2")))
        + QStringLiteral("　D．2"));
    docx.paragraph(QStringLiteral("二、填空题"));
    docx.paragraph(QStringLiteral("3．")
        + omml(QStringLiteral("<m:nary><m:naryPr><m:chr m:val=\"∑\"/></m:naryPr><m:sub>")
            + run("i=1") + QStringLiteral("</m:sub><m:sup>") + run("n")
            + QStringLiteral("</m:sup><m:e>") + run("i") + QStringLiteral("</m:e></m:nary>"))
        + QStringLiteral("＝____。"));
    docx.paragraph(QStringLiteral("4．矩阵")
        + omml(QStringLiteral("<m:d><m:dPr><m:begChr m:val=\"[\"/><m:endChr "
                              "m:val=\"]\"/></m:dPr><m:e><m:m><m:mr><m:e>")
            + run("1") + QStringLiteral("</m:e><m:e>") + run("2")
            + QStringLiteral("</m:e></m:mr><m:mr><m:e>") + run("3") + QStringLiteral("</m:e><m:e>")
            + run("4") + QStringLiteral("</m:e></m:mr></m:m></m:e></m:d>"))
        + QStringLiteral("的行列式为____。"));
    docx.paragraph(QStringLiteral("参考答案"));
    docx.paragraph(QStringLiteral("1．A　2．A"));
    docx.paragraph(QStringLiteral("3．") + omml(fraction(run("n(n+1)"), run("2"))));
    docx.paragraph(QStringLiteral("4．－2"));
    return docx.bytes();
}

// An English key as a Word table: bands of ten, one cell left blank, a last band of one.
QByteArray wordKeyTable()
{
    DocxWriter docx;
    docx.paragraph(QStringLiteral("八年级英语下册Unit 5测试"));
    docx.paragraph(QStringLiteral("Ⅰ. 单项选择"));
    const QStringList stems = { "I ________ a shower when the phone rang.",
        "What ________ you doing at eight last night?",
        "While my mother was cooking, my father ________ TV.",
        "The rain ________ heavily when I got home." };
    const QList<QStringList> options = { { "was taking", "took", "am taking", "take" },
        { "are", "were", "was", "did" }, { "watched", "watches", "was watching", "is watching" },
        { "fell", "was falling", "falls", "is falling" } };
    for (int i = 0; i < stems.size(); ++i) {
        docx.paragraph(QStringLiteral("%1. %2").arg(i + 21).arg(stems[i]));
        docx.paragraph(QStringLiteral("A. %1\tB. %2\tC. %3\tD. %4")
                           .arg(options[i][0], options[i][1], options[i][2], options[i][3]));
    }
    docx.paragraph(QStringLiteral("Ⅱ. 完形填空"));
    docx.paragraph(QStringLiteral("25. Last Sunday ________ a big storm in our town."));
    docx.paragraph(QStringLiteral("A. there is\tB. there was\tC. it was\tD. it is"));
    docx.paragraph(QStringLiteral("参考答案"));
    docx.table({ { "题号", "21", "22", "23", "24" }, { "答案", "A", "B", "", "B" } });
    docx.table({ { "题号", "25" }, { "答案", "B" } });
    return docx.bytes();
}

QByteArray wordChemistryScripts()
{
    DocxWriter docx;
    docx.paragraph(QStringLiteral("高一化学离子反应练习"));
    docx.paragraph(QStringLiteral("一、单项选择题"));
    docx.paragraph(QStringLiteral("1．下列离子方程式书写正确的是（　　）"));
    docx.paragraph(QStringLiteral("A．H{sup:+}＋OH{sup:－}＝H{sub:2}O"));
    docx.paragraph(QStringLiteral("B．Ca{sup:2+}＋CO{sub:3}{sup:2-}＝CaCO{sub:3}"));
    docx.paragraph(QStringLiteral("C．Fe＋H{sup:+}＝Fe{sup:3+}＋H{sub:2}↑"));
    docx.paragraph(QStringLiteral("D．Cu＋Ag{sup:+}＝Cu{sup:2+}＋Ag"));
    docx.paragraph(QStringLiteral("答案：A"));
    docx.paragraph(QStringLiteral("二、填空题"));
    docx.paragraph(QStringLiteral("2．0.1 mol/L的盐酸中c(H{sup:+})＝________mol/L。"));
    docx.paragraph(QStringLiteral("答案：10{sup:-1}"));
    docx.paragraph(
        QStringLiteral("3．某溶液中c(OH{sup:－})＝1×10{sup:-12} mol/L，该溶液呈________性。"));
    docx.paragraph(QStringLiteral("答案：酸"));
    return docx.bytes();
}

// A primary paper whose numbers start again in every section: each section's list restarts.
QByteArray wordPrimaryRestart()
{
    DocxWriter docx;
    const int sections = docx.list({ { "chineseCounting", "%1、" } });
    const int first = docx.list({ { "decimal", "%1." } });
    docx.paragraph(QStringLiteral("一年级数学期末练习"));
    docx.listParagraph(sections, 0, QStringLiteral("算一算。"));
    docx.listParagraph(first, 0, QStringLiteral("8＋7＝（　　）"));
    docx.listParagraph(first, 0, QStringLiteral("15－9＝（　　）"));
    docx.listParagraph(sections, 0, QStringLiteral("判断。"));
    const int second = docx.restartedList(first);
    docx.listParagraph(second, 0, QStringLiteral("9比6大3。（　　）"));
    docx.listParagraph(second, 0, QStringLiteral("最大的一位数是10。（　　）"));
    docx.paragraph(QStringLiteral("参考答案"));
    docx.paragraph(QStringLiteral("一、1．15　2．6"));
    docx.paragraph(QStringLiteral("二、1．√　2．×"));
    return docx.bytes();
}

// Formulas as MathType objects: a preview Qt can read stays a picture.
QByteArray wordMathType()
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage preview(40, 16, QImage::Format_RGB32);
    preview.fill(Qt::white);
    preview.save(&buffer, "PNG");
    DocxWriter docx;
    docx.paragraph(QStringLiteral("一、单选题"));
    docx.formulaObject(QStringLiteral("1．若函数"), png, QStringLiteral("png"));
    docx.paragraph(QStringLiteral("的定义域为R，则实数a的取值范围是（　　）"));
    docx.paragraph(QStringLiteral("A．a＞0　B．a≥0　C．a＜0　D．a≤0"));
    docx.paragraph(QStringLiteral("【答案】B"));
    docx.paragraph(QStringLiteral("2．函数y＝2x＋1的图像经过第几象限？（　　）"));
    docx.paragraph(QStringLiteral("A．一、二、三　B．一、三、四　C．一、二、四　D．二、三、四"));
    docx.paragraph(QStringLiteral("【答案】A"));
    return docx.bytes();
}

// The Word papers of the corpus, made as Word writes them: list numbers, formulas, tables.
QList<std::pair<QString, QByteArray>> corpusDocxPapers()
{
    return { { QStringLiteral("25-word-lists.docx"), wordLists() },
        { QStringLiteral("26-word-formulas.docx"), wordFormulas() },
        { QStringLiteral("27-word-key-table.docx"), wordKeyTable() },
        { QStringLiteral("28-word-chemistry-scripts.docx"), wordChemistryScripts() },
        { QStringLiteral("29-word-primary-restart.docx"), wordPrimaryRestart() },
        { QStringLiteral("30-word-mathtype.docx"), wordMathType() } };
}

} // namespace

class PaperCorpusTest : public QObject
{
    Q_OBJECT

private slots:
    void corpusIsReadRight();
};

void PaperCorpusTest::corpusIsReadRight()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    // The Word papers are made here; their expected questions lie beside the text papers.
    QStringList papers;
    for (const auto &[name, bytes] : corpusDocxPapers()) {
        const QString path = scratch.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        papers << path;
    }
    const QDir corpus(kCorpus);
    for (const QString &name : corpus.entryList(
             { QStringLiteral("*.txt"), QStringLiteral("*.md") }, QDir::Files, QDir::Name))
        papers << corpus.filePath(name);
    QVERIFY(papers.size() >= 30);

    Score total;
    QStringList report;
    for (const QString &path : std::as_const(papers)) {
        const QString name = QFileInfo(path).fileName();
        const QList<Expected> expected = readExpected(corpus.filePath(
            QFileInfo(path).completeBaseName().section(u'.', 0, 0) + QStringLiteral(".expected")));
        QVERIFY2(!expected.isEmpty(), qPrintable(name + QStringLiteral(": no expected questions")));
        const Result<PaperDocument> document = loadPaperDocument(path);
        QVERIFY2(document.ok(),
            qPrintable(name + u' ' + (document.ok() ? QString() : document.error().message)));
        const Score paper = score(name, expected, readPaper(*document));
        report << QStringLiteral("%1  %2/%3").arg(name, -40).arg(paper.right).arg(paper.total);
        total.right += paper.right;
        total.total += paper.total;
    }
    const double percent = 100.0 * total.right / qMax(1, total.total);
    report << QStringLiteral("overall  %1/%2 = %3 %")
                  .arg(total.right)
                  .arg(total.total)
                  .arg(percent, 0, 'f', 1);
    qInfo().noquote() << "\n" + report.join(u'\n');
    QVERIFY2(percent >= 98.0, qPrintable(report.last()));
}

QTEST_GUILESS_MAIN(PaperCorpusTest)
#include "tst_paper_corpus.moc"
