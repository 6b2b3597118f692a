#include "data/text_codec.h"
#include "docx_writer.h"
#include "importing/docx_reader.h"
#include "importing/paper_file.h"
#include "importing/paper_reader.h"
#include "importing/text_file_decoding.h"

#include <QBuffer>
#include <QPainter>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kPaper = QStringLiteral(
    "一、单项选择题\r\n1．“床前明月光”的作者是（　　）\r\nA．李白　B．杜甫\r\n答案：A\r\n");

QByteArray encoded(const QString &text, QStringConverter::Encoding encoding, bool mark)
{
    QStringEncoder encoder(
        encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

// A picture of one colour, so a test can tell which picture went where.
QImage swatch(QColor colour, int width = 40, int height = 30)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

QColor centreColour(const QByteArray &jpeg)
{
    const QImage image = QImage::fromData(jpeg, "JPEG");
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24
        && qAbs(a.blue() - b.blue()) < 24;
}

} // namespace

class PaperFileTest : public QObject
{
    Q_OBJECT

private slots:
    void textEncodings_data();
    void textEncodings();
    void undecodableTextIsAnError_data();
    void undecodableTextIsAnError();
    void docxParagraphsBreaksAndTables();
    void docxPicturesGoWhereTheySit();
    void docxUnreadablePictureIsWarned();
    void pictureReferenceBombStaysWithinItsBudget();
    void docxListNumbersAndFormulas();
    void listNumberFormats_data();
    void listNumberFormats();
    void styleNumbersItsParagraphs();
    void formulaObjects();
    void formulasAsText_data();
    void formulasAsText();
    void brokenDocxIsAnError_data();
    void brokenDocxIsAnError();
    void filesByName();
};

void PaperFileTest::textEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("UTF-8") << kPaper.toUtf8();
    QTest::newRow("UTF-8 with mark") << encoded(kPaper, QStringConverter::Utf8, true);
    QTest::newRow("GBK") << encodeAnsi(kPaper, QStringLiteral("GBK"));
    QTest::newRow("UTF-16LE with mark") << encoded(kPaper, QStringConverter::Utf16LE, true);
    QTest::newRow("UTF-16BE with mark") << encoded(kPaper, QStringConverter::Utf16BE, true);
    QTest::newRow("UTF-16LE without mark") << encoded(kPaper, QStringConverter::Utf16LE, false);
    QTest::newRow("UTF-16BE without mark") << encoded(kPaper, QStringConverter::Utf16BE, false);
}

void PaperFileTest::textEncodings()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(bytes != kPaper.toUtf8() || QTest::currentDataTag() == QLatin1String("UTF-8"));
    const Result<QString> text = decodeTextPaper(bytes);
    QVERIFY2(text.ok(), text.ok() ? "" : qPrintable(text.error().message));
    QCOMPARE(*text, kPaper);
}

void PaperFileTest::undecodableTextIsAnError_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("broken GBK") << QByteArray("1. \xB1\xB1\xBE\xA9 \x81\x20\xFF\xFF\xFF");
    QTest::newRow("UTF-8 mark, broken UTF-8") << QByteArray("\xEF\xBB\xBF"
                                                            "1. \xE4\xB8");
    QTest::newRow("UTF-16 mark, lone surrogate") << QByteArray("\xFF\xFE\x00\xD8\x41\x00", 6);
    // Pairs of bytes with one left over: a cut-off file, never a replacement character.
    QTest::newRow("UTF-16 mark, stray last byte") << QByteArray("\xFF\xFE\x31\x00\x2E\x00\x41", 7);
    QTest::newRow("UTF-16 unmarked, stray last byte")
        << QByteArray("\x31\x00\x2E\x00\x41\x00\x0A\x00\x42", 9);
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR\x01\x02\x03", 19);
}

void PaperFileTest::undecodableTextIsAnError()
{
    QFETCH(QByteArray, bytes);
    const Result<QString> text = decodeTextPaper(bytes);
    QVERIFY(!text.ok());
    QVERIFY2(text.error().message.contains(QStringLiteral("文字无法识别")),
        qPrintable(text.error().message));
}

void PaperFileTest::docxParagraphsBreaksAndTables()
{
    DocxWriter docx;
    docx.paragraph(QStringLiteral("一、单项选择题"));
    docx.paragraph(QStringLiteral("1．第一题？\nA．甲\tB．乙"));
    docx.paragraph(QStringLiteral("2．第二题？"));
    docx.paragraph(QStringLiteral("A．丙"));
    docx.paragraph(QStringLiteral("B．丁"));
    docx.paragraph(QStringLiteral("参考答案"));
    docx.table({ { "题号", "1", "2" }, { "答案", "B", "A" } });
    const Result<PaperDocument> document = readDocx(docx.bytes());
    QVERIFY2(document.ok(), document.ok() ? "" : qPrintable(document.error().message));
    QCOMPARE(document->lines,
        QStringList({ "一、单项选择题", "1．第一题？", "A．甲\tB．乙", "2．第二题？", "A．丙",
            "B．丁", "参考答案", "题号\t1\t2", "答案\tB\tA" }));

    const auto questions = readPaper(*document);
    QCOMPARE(questions.size(), 2);
    QCOMPARE(questions[0].options[1], QString("乙"));
    QCOMPARE(questions[0].answer, QString("B"));
    QCOMPARE(questions[1].answer, QString("A"));
    QCOMPARE(questions[1].lastLine, 6);
}

void PaperFileTest::docxPicturesGoWhereTheySit()
{
    DocxWriter docx;
    docx.paragraph(QStringLiteral("1．看图回答：{pic}"), { swatch(Qt::red) });
    docx.paragraph(QStringLiteral("A．{pic}\tB．{pic}"), { swatch(Qt::green), swatch(Qt::blue) });
    docx.paragraph(
        QStringLiteral("C．两张{pic}{pic}"), { swatch(Qt::yellow), swatch(Qt::yellow, 60, 20) });
    docx.paragraph(QStringLiteral("答案：C"));
    docx.paragraph(QStringLiteral("解析：见图{pic}"), { swatch(Qt::magenta) });
    const Result<PaperDocument> document = readDocx(docx.bytes());
    QVERIFY(document.ok());
    QCOMPARE(document->pictures.size(), 6);

    const auto questions = readPaper(*document);
    QCOMPARE(questions.size(), 1);
    const PaperQuestion &question = questions[0];
    QCOMPARE(question.timu, QString("看图回答："));
    QCOMPARE(question.options[0], QString());
    QCOMPARE(question.options[2], QString("两张"));
    QCOMPARE(question.pictureCount, 6);
    QCOMPARE(question.warnings, QStringList());
    QVERIFY(near(centreColour(question.pictures[0]), Qt::red));
    QVERIFY(near(centreColour(question.pictures[1]), Qt::green));
    QVERIFY(near(centreColour(question.pictures[2]), Qt::blue));
    QVERIFY(question.pictures[4].isNull());
    QVERIFY(near(centreColour(question.pictures[7]), Qt::magenta));
    // Two pictures in one place: one JPEG, one above the other on white, as wide as the wider.
    const QImage stacked = QImage::fromData(question.pictures[3], "JPEG");
    QCOMPARE(stacked.size(), QSize(60, 30 + 8 + 20));
    QVERIFY(near(stacked.pixelColor(50, 10), Qt::white));
    QVERIFY(near(stacked.pixelColor(50, 45), Qt::yellow));
    QVERIFY(question.pictures[0].startsWith("\xFF\xD8"));
}

void PaperFileTest::docxUnreadablePictureIsWarned()
{
    DocxWriter docx;
    docx.paragraph(QStringLiteral("1．判断：图中是电阻。"));
    docx.unreadablePicture();
    docx.paragraph(QStringLiteral("答案：对"));
    const Result<PaperDocument> document = readDocx(docx.bytes());
    QVERIFY(document.ok());
    const auto questions = readPaper(*document);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions[0].pictureCount, 0);
    QCOMPARE(questions[0].warnings, QStringList { "bad-picture" });
    QCOMPARE(questions[0].answer, QString("A"));
}

void PaperFileTest::pictureReferenceBombStaysWithinItsBudget()
{
    // One 2000×2000 part named forty times: decoded once, and only as many places as the
    // paper's pixel budget holds (30 million) get it; the rest are named, never empty.
    DocxWriter docx;
    docx.paragraph(QStringLiteral("1．看图："));
    docx.pictureReferences(swatch(Qt::blue, 2000, 2000), 40);
    docx.paragraph(QStringLiteral("答案：对"));
    const Result<PaperDocument> document = readDocx(docx.bytes());
    QVERIFY(document.ok());
    QCOMPARE(document->pictures.size(), 40);
    QCOMPARE(document->pictureFaults.count(QString()), 7);
    QCOMPARE(document->pictureFaults.count(QStringLiteral("picture-budget")), 33);
    QCOMPARE(document->pictures[0].constBits(), document->pictures[6].constBits());

    const auto questions = readPaper(*document);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions[0].pictureCount, 7);
    QVERIFY(questions[0].warnings.contains(QStringLiteral("picture-budget")));
    QVERIFY(questions[0].notes.value(0).contains(QStringLiteral("word/media/image1.png")));
    const QImage stacked = QImage::fromData(questions[0].pictures[0], "JPEG");
    QCOMPARE(stacked.size(), QSize(2000, 7 * 2000 + 6 * 8));
}

void PaperFileTest::docxListNumbersAndFormulas()
{
    DocxWriter docx;
    const int questions = docx.list({ { "decimal", "%1．" }, { "upperLetter", "%2．" } });
    const int sections = docx.list({ { "chineseCounting", "%1、" } });
    docx.listParagraph(sections, 0, QStringLiteral("选择题"));
    docx.listParagraph(questions, 0,
        QStringLiteral("方程 "
                       "x{sup:2}＝{math:<m:f><m:num><m:r><m:t>1</m:t></m:r></"
                       "m:num><m:den><m:r><m:t>4</m:t></m:r></m:den></m:f>:math} 的正根是"));
    docx.listParagraph(questions, 1, QStringLiteral("1/2"));
    docx.listParagraph(questions, 1, QStringLiteral("1/4"));
    docx.listParagraph(questions, 0, QStringLiteral("H{sub:2}O 的摩尔质量是"));
    docx.listParagraph(questions, 1, QStringLiteral("18 g/mol"));
    docx.listParagraph(sections, 0, QStringLiteral("填空题"));
    // Numbering starts again in the new section.
    const int again = docx.restartedList(questions);
    docx.listParagraph(again, 0,
        QStringLiteral("{math:<m:rad><m:radPr><m:degHide "
                       "m:val=\"1\"/></m:radPr><m:deg/><m:e><m:r><m:t>16</m:t></m:r></m:e></"
                       "m:rad>:math}＝____"));
    const Result<PaperDocument> document = readDocx(docx.bytes());
    QVERIFY(document.ok());
    QCOMPARE(document->lines,
        QStringList({ "一、 选择题", "1． 方程 x²＝1/4 的正根是", "A． 1/2", "B． 1/4",
            "2． H₂O 的摩尔质量是", "A． 18 g/mol", "二、 填空题", "1． √16＝____" }));
    QCOMPARE(document->formulaLines, QList<int>({ 1, 7 }));
}

void PaperFileTest::listNumberFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("decimal") << "decimal"
                             << "%1．" << QStringList { "1． ", "2． ", "3． " };
    QTest::newRow("letters") << "upperLetter"
                             << "%1." << QStringList { "A. ", "B. ", "C. " };
    QTest::newRow("small letters") << "lowerLetter"
                                   << "%1)" << QStringList { "a) ", "b) ", "c) " };
    QTest::newRow("roman") << "upperRoman"
                           << "%1." << QStringList { "I. ", "II. ", "III. " };
    QTest::newRow("chinese") << "chineseCounting"
                             << "（%1）" << QStringList { "（一） ", "（二） ", "（三） " };
    QTest::newRow("circled") << "decimalEnclosedCircle"
                             << "%1" << QStringList { "① ", "② ", "③ " };
    QTest::newRow("bullet") << "bullet"
                            << "●" << QStringList { "", "", "" };
}

void PaperFileTest::listNumberFormats()
{
    QFETCH(QString, format);
    QFETCH(QString, text);
    QFETCH(QStringList, numbers);
    DocxWriter docx;
    const int list = docx.list({ { format, text }, { "decimal", "%1.%2" } });
    docx.listParagraph(list, 0, QStringLiteral("甲"));
    docx.listParagraph(list, 1, QStringLiteral("子"));
    docx.listParagraph(list, 0, QStringLiteral("乙"));
    docx.listParagraph(list, 0, QStringLiteral("丙"));
    const Result<PaperDocument> document = readDocx(docx.bytes());
    QVERIFY(document.ok());
    QCOMPARE(document->lines.size(), 4);
    QCOMPARE(document->lines[0], numbers[0] + "甲");
    QCOMPARE(document->lines[2], numbers[1] + "乙");
    QCOMPARE(document->lines[3], numbers[2] + "丙");
    // A deeper level names its parent's count: "1.1".
    if (format == u"decimal")
        QCOMPARE(document->lines[1], QString("1.1 子"));
}

void PaperFileTest::styleNumbersItsParagraphs()
{
    // Word's numbered styles carry the list, with no numbering on the paragraph itself.
    DocxWriter docx;
    const int sections = docx.list({ { "chineseCounting", "%1、" } });
    const int questions = docx.list({ { "decimal", "%1．" } });
    docx.numberedStyle("Section", sections, 0);
    docx.numberedStyle("Question", questions, 0);
    docx.styledParagraph("Section", "判断题");
    docx.styledParagraph("Question", "水是无色的。");
    docx.styledParagraph("Question", "冰比水重。");
    docx.styledParagraph("Section", "填空题");
    const Result<PaperDocument> document = readDocx(docx.bytes());
    QVERIFY(document.ok());
    QCOMPARE(document->lines,
        QStringList({ "一、 判断题", "1． 水是无色的。", "2． 冰比水重。", "二、 填空题" }));
}

void PaperFileTest::formulaObjects()
{
    // A formula object whose preview Qt reads stays a picture; one it cannot read is named
    // where it sat. Either way the question is marked for a look.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    swatch(Qt::black, 30, 12).save(&buffer, "PNG");
    DocxWriter docx;
    docx.paragraph(QStringLiteral("1．计算"));
    docx.formulaObject(QStringLiteral("式子"), png, QStringLiteral("png"));
    docx.paragraph(QStringLiteral("答案：2"));
    docx.paragraph(QStringLiteral("2．化简"));
    docx.formulaObject(
        QStringLiteral("式子"), "\xD7\xCD\xC6\x9A not decodable", QStringLiteral("wmf"));
    docx.paragraph(QStringLiteral("答案：x"));
    const Result<PaperDocument> document = readDocx(docx.bytes());
    QVERIFY(document.ok());
    const auto questions = readPaper(*document);
    QCOMPARE(questions.size(), 2);
    QCOMPARE(questions[0].timu, QString("计算\r\n式子"));
    QCOMPARE(questions[0].pictureCount, 1);
    QCOMPARE(questions[0].warnings, QStringList { "formula" });
    QCOMPARE(questions[1].timu, QString("化简\r\n式子[公式]"));
    QCOMPARE(questions[1].pictureCount, 0);
    QCOMPARE(questions[1].warnings, (QStringList { "formula-object", "formula" }));
    QVERIFY(questions[1].notes.value(0).contains(QStringLiteral("image2.wmf")));
}

void PaperFileTest::formulasAsText_data()
{
    const auto r = [](const QString &text) { return "<m:r><m:t>" + text + "</m:t></m:r>"; };
    QTest::addColumn<QString>("omml");
    QTest::addColumn<QString>("text");
    QTest::newRow("fraction of sums")
        << "<m:f><m:num>" + r("a+b") + "</m:num><m:den>" + r("c−d") + "</m:den></m:f>"
        << "(a+b)/(c−d)";
    QTest::newRow("superscript without Unicode form")
        << "<m:sSup><m:e>" + r("e") + "</m:e><m:sup>" + r("iπ") + "</m:sup></m:sSup>"
        << "e^(iπ)";
    QTest::newRow("sub and sup") << "<m:sSubSup><m:e>" + r("x") + "</m:e><m:sub>" + r("1")
            + "</m:sub><m:sup>" + r("2") + "</m:sup></m:sSubSup>"
                                 << "x₁²";
    QTest::newRow("cube root") << "<m:rad><m:deg>" + r("3") + "</m:deg><m:e>" + r("x+1")
            + "</m:e></m:rad>"
                               << "∛(x+1)";
    QTest::newRow("function") << "<m:func><m:fName>" + r("sin") + "</m:fName><m:e>" + r("x")
            + "</m:e></m:func>"
                              << "sin x";
    QTest::newRow("limit") << "<m:limLow><m:e>" + r("lim") + "</m:e><m:lim>" + r("x→0")
            + "</m:lim></m:limLow>"
                           << "lim_(x→0)";
    QTest::newRow("integral") << "<m:nary><m:sub>" + r("0") + "</m:sub><m:sup>" + r("1")
            + "</m:sup><m:e>" + r("x dx") + "</m:e></m:nary>"
                              << "∫_0^1 x dx";
}

void PaperFileTest::formulasAsText()
{
    QFETCH(QString, omml);
    QFETCH(QString, text);
    DocxWriter docx;
    docx.paragraph("1．求{math:" + omml + ":math}。");
    const Result<PaperDocument> document = readDocx(docx.bytes());
    QVERIFY(document.ok());
    QCOMPARE(document->lines, QStringList { "1．求" + text + "。" });
    const auto questions = readPaper(*document);
    QCOMPARE(questions.size(), 1);
    QVERIFY(questions[0].warnings.contains("formula"));
}

void PaperFileTest::brokenDocxIsAnError_data()
{
    QTest::addColumn<QByteArray>("bytes");
    DocxWriter docx;
    docx.paragraph(QStringLiteral("1．题目"));
    const QByteArray whole = docx.bytes();
    QTest::newRow("cut off") << whole.left(whole.size() / 2);
    QTest::newRow("not a zip") << QByteArray("1．题目\r\n答案：A\r\n");
    QTest::newRow("empty") << QByteArray();
    QByteArray damaged = whole;
    // The document's compressed bytes start after its local header: spoil them.
    const qsizetype at = damaged.indexOf("word/document.xml");
    for (qsizetype i = at + 40; i < at + 80 && i < damaged.size(); ++i)
        damaged[i] = char(damaged[i] ^ 0x5A);
    QTest::newRow("damaged") << damaged;
}

void PaperFileTest::brokenDocxIsAnError()
{
    QFETCH(QByteArray, bytes);
    const Result<PaperDocument> document = readDocx(bytes);
    QVERIFY(!document.ok());
    QVERIFY2(document.error().message.contains(QStringLiteral("不是可以读取的 Word 文档")),
        qPrintable(document.error().message));
}

void PaperFileTest::filesByName()
{
    QTemporaryDir folder;
    const QString text = folder.filePath(QStringLiteral("试卷.txt"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(encodeAnsi(kPaper, QStringLiteral("GBK")));
    file.close();
    Result<PaperDocument> document = loadPaperDocument(text);
    QVERIFY(document.ok());
    QCOMPARE(readPaper(*document).size(), 1);

    // A .docx that is text inside is reported as a broken Word document, with its name.
    const QString docx = folder.filePath(QStringLiteral("试卷.docx"));
    QVERIFY(QFile::copy(text, docx));
    document = loadPaperDocument(docx);
    QVERIFY(!document.ok());
    QVERIFY(document.error().message.contains(QStringLiteral("试卷.docx")));

    const QString doc = folder.filePath(QStringLiteral("旧试卷.doc"));
    QVERIFY(QFile::copy(text, doc));
    document = loadPaperDocument(doc);
    QVERIFY(!document.ok());
    QVERIFY(document.error().message.contains(QStringLiteral("另存为 .docx")));

    document = loadPaperDocument(folder.filePath(QStringLiteral("没有.txt")));
    QVERIFY(!document.ok());
    QVERIFY(document.error().message.contains(QStringLiteral("不存在")));
}

QTEST_GUILESS_MAIN(PaperFileTest)
#include "tst_paper_file.moc"
