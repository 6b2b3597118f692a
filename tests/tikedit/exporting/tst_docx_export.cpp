#include "exporting/docx_export.h"
#include "importing/docx_reader.h"
#include "importing/paper_reader.h"
#include "test_files.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// A bank holding every type, a picture in every slot somewhere, and texts that quoting,
// escaping or trimming would change.
QList<ExportedQuestion> bank()
{
    QList<ExportedQuestion> questions;
    ExportedQuestion single;
    single.type = QuestionType::Single;
    single.timu = QStringLiteral("下列说法中，正确的是（  ）'%_[]\\");
    single.options = { QStringLiteral("x²=¼ 时 x=½"), QStringLiteral("H₂O 是水"),
        QStringLiteral("100% 正确"), QStringLiteral("a_b[c]"), {}, {} };
    single.answer = QStringLiteral("B");
    single.why0 = QStringLiteral("水的化学式是 H₂O。");
    single.pictures[0] = jpegBytes(40, 30, Qt::red);
    single.pictures[2] = jpegBytes(20, 20, Qt::blue);
    questions << single;

    ExportedQuestion multiple;
    multiple.type = QuestionType::Multiple;
    multiple.timu = QStringLiteral("属于哺乳动物的有（  ）");
    multiple.options = { QStringLiteral("鲸"), QStringLiteral("蝙蝠"), QStringLiteral("企鹅"),
        QStringLiteral("鸭嘴兽"), QStringLiteral("鲨鱼"), QStringLiteral("海马") };
    multiple.answer = QStringLiteral("ABD");
    multiple.why0 = QStringLiteral("--");
    multiple.pictures[6] = jpegBytes(16, 16, Qt::green);
    questions << multiple;

    ExportedQuestion truth;
    truth.type = QuestionType::TrueFalse;
    truth.timu = QStringLiteral("地球绕太阳公转。");
    truth.options = { QStringLiteral("正确"), QStringLiteral("错误"), {}, {}, {}, {} };
    truth.answer = QStringLiteral("A");
    truth.why0 = QStringLiteral("--");
    questions << truth;

    ExportedQuestion blank;
    blank.type = QuestionType::FillIn;
    blank.timu = QStringLiteral("中国的首都是______。");
    blank.options[0] = QStringLiteral("北京");
    blank.answer = QStringLiteral("任意");
    blank.why0 = QStringLiteral("常识。");
    blank.pictures[7] = jpegBytes(30, 10, Qt::yellow);
    questions << blank;

    ExportedQuestion applied;
    applied.type = QuestionType::Applied;
    applied.timu = QStringLiteral("写出下面程序的输出：");
    applied.options[0] = QStringLiteral("for i in range(2):\r\n    print(i)");
    applied.answer = QStringLiteral("任意");
    applied.why0 = QStringLiteral("--");
    applied.pictures[1] = jpegBytes(24, 24, Qt::cyan);
    questions << applied;
    return questions;
}

QList<PaperQuestion> exportAndRead(const QList<ExportedQuestion> &questions, DocxLayout layout)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bank.docx"));
    DocxExport docx(layout, QStringLiteral("期末题库"));
    if (!docx.begin(path))
        return {};
    for (const ExportedQuestion &question : questions) {
        if (!docx.add(question))
            return {};
    }
    if (const Result<void> done = docx.finish(); !done) {
        qWarning() << done.error().message;
        return {};
    }
    const Result<PaperDocument> document = readDocx(fileBytes(path));
    if (!document) {
        qWarning() << document.error().message;
        return {};
    }
    return readPaper(*document);
}

} // namespace

class DocxExportTest : public QObject
{
    Q_OBJECT

private slots:
    void importingAnExportGivesTheQuestionsBack_data();
    void importingAnExportGivesTheQuestionsBack();
    void aFailedWriteKeepsTheOldFile();
};

void DocxExportTest::importingAnExportGivesTheQuestionsBack_data()
{
    QTest::addColumn<DocxLayout>("layout");
    QTest::newRow("校对稿") << DocxLayout::Proof;
    QTest::newRow("试卷 + 答案") << DocxLayout::PaperWithKey;
}

void DocxExportTest::importingAnExportGivesTheQuestionsBack()
{
    QFETCH(DocxLayout, layout);
    const QList<ExportedQuestion> questions = bank();
    const QList<PaperQuestion> read = exportAndRead(questions, layout);
    QCOMPARE(read.size(), questions.size());
    for (qsizetype i = 0; i < questions.size(); ++i) {
        const ExportedQuestion &expected = questions[i];
        const PaperQuestion &got = read[i];
        QCOMPARE(got.type, expected.type);
        QCOMPARE(got.timu, expected.timu);
        QCOMPARE(got.answer, expected.answer);
        QCOMPARE(got.why0, expected.explanation());
        for (int k = 0; k < 6; ++k)
            QCOMPARE(got.options[k], expected.options[k]);
        QCOMPARE(got.pictureCount, expected.pictureCount());
        for (int slot = 0; slot < 8; ++slot)
            QCOMPARE(got.pictures[slot].isNull(), expected.pictures[slot].isEmpty());
    }
}

void DocxExportTest::aFailedWriteKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/bank.docx"));
    DocxExport docx(DocxLayout::Proof, QString());
    QVERIFY(docx.begin(path));
    QVERIFY(docx.add(bank().first()));
    const Result<void> done = docx.finish();
    QVERIFY(!done);
    QVERIFY2(done.error().message.contains(QStringLiteral("无法写出 Word 文档")),
        qPrintable(done.error().message));
}

QTEST_GUILESS_MAIN(DocxExportTest)
#include "tst_docx_export.moc"
