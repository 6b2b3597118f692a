#include "docx_writer.h"
#include "importing/import_command.h"

#include "support/command_run.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <QTest>

namespace {

CommandRun run(const QStringList &arguments)
{
    return runCommand(runImportCommand, arguments);
}

QList<QJsonObject> objects(const QString &out)
{
    QList<QJsonObject> list;
    for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts))
        list << QJsonDocument::fromJson(line.toUtf8()).object();
    return list;
}

} // namespace

class ImportCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_folder.isValid()); }
    void printsOneObjectPerQuestion();
    void typeOptionGivesTheTypeUnderNoHeading();
    void docxPicturesAreCounted();
    void keyGapsAreNamed();
    void failures_data();
    void failures();

private:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }

    QTemporaryDir m_folder;
};

void ImportCommandTest::printsOneObjectPerQuestion()
{
    const QString path = write("paper.txt",
        QStringLiteral("一、单项选择题\n1．中国的首都是（ B ）\nA．上海  B．北京\n【解析】常识。\n"
                       "二、判断题\n2．地球是圆的。\n答案：√\n")
            .toUtf8());
    const CommandRun result = run({ "--dry-run", path });
    QCOMPARE(result.status, 0);
    QCOMPARE(result.err, QString());
    const QList<QJsonObject> questions = objects(result.out);
    QCOMPARE(questions.size(), 2);
    const QJsonObject expected {
        { "type", "单选题" },
        { "timu", "中国的首都是（  ）" },
        { "SA", "上海" },
        { "SB", "北京" },
        { "SC", "" },
        { "SD", "" },
        { "SE", "" },
        { "SF", "" },
        { "answer", "B" },
        { "why0", "常识。" },
        { "pictures", 0 },
        { "lines", QJsonArray { 2, 4 } },
        { "warnings", QJsonArray {} },
        { "notes", QJsonArray {} },
    };
    QCOMPARE(questions[0], expected);
    QCOMPARE(questions[1]["type"].toString(), QString("判断题"));
    QCOMPARE(questions[1]["SA"].toString(), QString("正确"));
    QCOMPARE(questions[1]["answer"].toString(), QString("A"));
    QCOMPARE(questions[1]["lines"].toArray(), (QJsonArray { 6, 7 }));
}

void ImportCommandTest::typeOptionGivesTheTypeUnderNoHeading()
{
    const QString path
        = write("paper.txt", QStringLiteral("1．题？\nA．甲\nB．乙\n答案：AB\n").toUtf8());
    QCOMPARE(
        objects(run({ "--dry-run", path }).out).value(0)["type"].toString(), QString("多选题"));
    const CommandRun single = run({ "--dry-run", "--type", "单选题", path });
    QCOMPARE(single.status, 0);
    const QJsonObject question = objects(single.out).value(0);
    QCOMPARE(question["type"].toString(), QString("单选题"));
    QCOMPARE(question["warnings"].toArray(), (QJsonArray { "many-answers" }));
}

void ImportCommandTest::docxPicturesAreCounted()
{
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    DocxWriter docx;
    docx.paragraph(QStringLiteral("1．如图{pic}，哪个对？"), { picture });
    docx.paragraph(QStringLiteral("A．{pic}\tB．{pic}"), { picture, picture });
    docx.paragraph(QStringLiteral("答案：A"));
    const QString path = write("paper.docx", docx.bytes());
    const CommandRun result = run({ "--dry-run", path });
    QCOMPARE(result.status, 0);
    const QJsonObject question = objects(result.out).value(0);
    QCOMPARE(question["pictures"].toInt(), 3);
    QCOMPARE(question["timu"].toString(), QString("如图，哪个对？"));
}

void ImportCommandTest::keyGapsAreNamed()
{
    // The key skips 2 and names a 5 the paper does not have: 3 keeps its own answer.
    const QString path = write("paper.txt",
        QStringLiteral(
            "一、单选题\n1．甲？\nA．是 B．否\n2．乙？\nA．是 B．否\n3．丙？\nA．是 B．否\n"
            "参考答案\n1．A　3．B　5．A\n")
            .toUtf8());
    const QList<QJsonObject> questions = objects(run({ "--dry-run", path }).out);
    QCOMPARE(questions.size(), 3);
    QCOMPARE(questions[2]["answer"].toString(), QString("B"));
    QCOMPARE(questions[1]["warnings"].toArray(), (QJsonArray { "no-answer" }));
    QCOMPARE(questions[1]["notes"].toArray(), (QJsonArray { "答案里没有第 2 题的答案" }));
    QCOMPARE(questions[2]["warnings"].toArray(), (QJsonArray { "answer-no-question" }));
    QCOMPARE(questions[2]["notes"].toArray(), (QJsonArray { "答案里的第 5 题找不到对应的题目" }));
}

void ImportCommandTest::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing file") << QStringList { "--dry-run", "/nonexistent/试卷.txt" }
                                  << "不存在";
    QTest::newRow("undecodable") << QStringList { "--dry-run", "{folder}/garbled.txt" }
                                 << "文字无法识别";
    QTest::newRow("broken docx") << QStringList { "--dry-run", "{folder}/broken.docx" }
                                 << "不是可以读取的 Word 文档";
    QTest::newRow("no --dry-run") << QStringList { "{folder}/garbled.txt" } << "--dry-run";
    QTest::newRow("no file") << QStringList { "--dry-run" } << "要给出一个试卷文件";
    QTest::newRow("unknown type") << QStringList { "--dry-run", "--type", "选择",
        "{folder}/garbled.txt" } << "未知的题型";
    QTest::newRow("oversized text")
        << QStringList { "--dry-run", "{folder}/huge.txt" } << "超过 64 MB";
    if (QFile::exists("/dev/zero"))
        QTest::newRow("endless device") << QStringList { "--dry-run", "/dev/zero" } << "超过 64 MB";
    QTest::newRow("unknown option") << QStringList { "--dry-run", "--commit", "x" } << "未知的选项";
}

void ImportCommandTest::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QVERIFY(
        !write("garbled.txt", QByteArray("1. \xB1\xB1\xBE\xA9 \x81\x20\xFF\xFF\xFF")).isEmpty());
    QVERIFY(!write("broken.docx", QByteArray("PK\x03\x04 cut off")).isEmpty());
    if (QTest::currentDataTag() == QLatin1String("oversized text")) {
        // Sparse: the size is told, and refused before a byte is read.
        QFile huge(m_folder.filePath("huge.txt"));
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(65LL * 1024 * 1024));
    }
    arguments.replaceInStrings("{folder}", m_folder.path());
    const CommandRun result = run(arguments);
    QCOMPARE(result.status, 2);
    QCOMPARE(result.out, QString());
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
}

QTEST_GUILESS_MAIN(ImportCommandTest)
#include "tst_import_command.moc"
