#include "authoring/parse_command.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

struct Run
{
    int status = -1;
    QByteArray out;
    QString err;
};

Run runParse(const QStringList &arguments, const QByteArray &input = {})
{
    QByteArray inBytes = input;
    QByteArray outBytes;
    QString errText;
    QTextStream in(&inBytes, QIODevice::ReadOnly);
    QTextStream out(&outBytes, QIODevice::WriteOnly);
    QTextStream err(&errText, QIODevice::WriteOnly);
    const int status = runParseCommand(arguments, in, out, err);
    out.flush();
    err.flush();
    return { status, outBytes, errText };
}

QJsonObject boxesOf(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    return document.object();
}

QJsonObject expectedBoxes(const QString &timu, const QString &answer, const QStringList &options)
{
    QJsonObject object { { u"timu"_qs, timu }, { u"answer"_qs, answer } };
    for (int i = 0; i < 6; ++i)
        object.insert(u"S"_qs + QChar(u'A' + i), options.value(i));
    return object;
}

const QByteArray kQuestion = "下列哪一项正确?\nA.甲\nB.乙\n答案：b\n";

// A pipe that never ends and tells no size, like a runaway producer on standard input.
class EndlessDevice : public QIODevice
{
public:
    EndlessDevice() { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 size) override
    {
        memset(data, 'A', size_t(size));
        return size;
    }
    qint64 writeData(const char *, qint64) override { return -1; }
};

} // namespace

class TestParseCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void parsesStandardInput();
    void parsesFileWithByteOrderMark();
    void decodesByMarkThenUtf8ThenAnsi_data();
    void decodesByMarkThenUtf8ThenAnsi();
    void undecodableInputExits2_data();
    void undecodableInputExits2();
    void startsFromGivenBoxesInTheEditWindow();
    void keepsLineBreaksAsCrLf();
    void printsUsageOnHelp();
    void rejectsBadInput_data();
    void rejectsBadInput();
    void runsAsTikeditParse();
    void endlessInputExits2();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestParseCommand::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestParseCommand::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestParseCommand::parsesStandardInput()
{
    // Without a file, and with "-" for the file.
    for (const QStringList &arguments : { QStringList { u"--type"_qs, u"单选题"_qs },
             QStringList { u"--type"_qs, u"单选题"_qs, u"-"_qs } }) {
        const Run run = runParse(arguments, kQuestion);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        QVERIFY(run.out.endsWith('\n'));
        QCOMPARE(
            boxesOf(run.out), expectedBoxes(u"下列哪一项正确"_qs, u"B"_qs, { u"甲"_qs, u"乙"_qs }));
    }
}

void TestParseCommand::parsesFileWithByteOrderMark()
{
    const QString path = writeFile(u"题目.txt"_qs,
        "\xEF\xBB\xBF"
        "A.甲\r\nB.乙\r\n答案：DB");
    const Run run = runParse({ path, u"--type=多选题"_qs });
    QCOMPARE(run.status, 0);
    QCOMPARE(boxesOf(run.out), expectedBoxes({}, u"BD"_qs, { u"甲"_qs, u"乙"_qs }));
}

namespace {

QByteArray encoded(const char *encoding, const QString &text, bool mark = false)
{
    QStringEncoder encoder(
        encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

const QString kChineseQuestion = u"下列哪一项正确?\r\nA.甲\r\nB.乙\r\n答案：b\r\n"_qs;

} // namespace

void TestParseCommand::decodesByMarkThenUtf8ThenAnsi_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("viaStandardInput");

    QTest::newRow("GBK file, as Notepad saves it on a Chinese Windows")
        << encoded("GBK", kChineseQuestion) << QStringList() << false;
    QTest::newRow("GBK on standard input")
        << encoded("GBK", kChineseQuestion) << QStringList() << true;
    QTest::newRow("UTF-16LE with its mark")
        << encoded("UTF-16LE", kChineseQuestion, true) << QStringList() << false;
    QTest::newRow("UTF-16BE with its mark")
        << encoded("UTF-16BE", kChineseQuestion, true) << QStringList() << false;
    QTest::newRow("UTF-8 without a mark")
        << encoded("UTF-8", kChineseQuestion) << QStringList() << false;
    QTest::newRow("UTF-16LE without a mark, named")
        << encoded("UTF-16LE", kChineseQuestion) << QStringList { u"--encoding"_qs, u"UTF-16LE"_qs }
        << false;
    QTest::newRow("GB18030 named")
        << encoded("GB18030", kChineseQuestion) << QStringList { u"--encoding=GB18030"_qs } << true;
}

void TestParseCommand::decodesByMarkThenUtf8ThenAnsi()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, options);
    QFETCH(bool, viaStandardInput);
    QStringList arguments = options + QStringList { u"--type"_qs, u"单选题"_qs };
    // The boxes file follows the same rules: GBK here, unless an encoding is named for both.
    const bool withBoxes = options.isEmpty();
    if (withBoxes)
        arguments << u"--boxes"_qs
                  << writeFile(u"boxes.json"_qs, encoded("GBK", u"{\"SE\": \"E.戊\"}"_qs));
    if (!viaStandardInput)
        arguments << writeFile(u"题目.txt"_qs, bytes);
    const Run run = runParse(arguments, viaStandardInput ? bytes : QByteArray());
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QCOMPARE(boxesOf(run.out),
        expectedBoxes(u"下列哪一项正确"_qs, u"B"_qs,
            { u"甲"_qs, u"乙"_qs, {}, {}, withBoxes ? u"E戊"_qs : QString() }));
}

void TestParseCommand::undecodableInputExits2_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("asBoxes");
    QTest::addColumn<QString>("errorPart");

    const QByteArray broken = "A.\x81\x20\xff\xff\r\n答案：A";
    QTest::newRow("neither UTF-8 nor GBK")
        << broken << QStringList() << false << u"既不是 UTF-8，也不是 GBK 编码的文字"_qs;
    QTest::newRow("boxes neither UTF-8 nor GBK")
        << QByteArray("{\"SA\": \"\x81\x20\"}") << QStringList() << true
        << u"既不是 UTF-8，也不是 GBK 编码的文字"_qs;
    QTest::newRow("not the named encoding")
        << encoded("GBK", kChineseQuestion) << QStringList { u"--encoding"_qs, u"UTF-8"_qs }
        << false << u"不是 UTF-8 编码的文字"_qs;
    QTest::newRow("UTF-16 with a stray last byte") << QByteArray("\xFF\xFE"
                                                                 "A\0.\0\x32\x75\n",
        9) << QStringList() << false << u"字节数却是奇数"_qs;
    QTest::newRow("unknown encoding")
        << QByteArray("A.甲") << QStringList { u"--encoding=火星文"_qs } << false
        << u"未知的编码【火星文】"_qs;
}

void TestParseCommand::undecodableInputExits2()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, options);
    QFETCH(bool, asBoxes);
    QFETCH(QString, errorPart);
    const QString path = writeFile(asBoxes ? u"boxes.json"_qs : u"题目.txt"_qs, bytes);
    const QStringList arguments
        = options + (asBoxes ? QStringList { u"--boxes"_qs, path } : QStringList { path });
    const Run run = runParse(arguments, kQuestion);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.contains(errorPart), qPrintable(run.err));
    if (!options.join(QString()).contains(u"火星文"_qs))
        QVERIFY2(run.err.contains(path), qPrintable(run.err));
}

void TestParseCommand::startsFromGivenBoxesInTheEditWindow()
{
    // Without the edit window's rule "A甲" holds no marker and the boxes stay as given.
    const QString boxes
        = writeFile(u"boxes.json"_qs, R"({"timu": "已有题目", "SE": "E.旧", "answer": "C"})");
    const QByteArray pasted = "A甲\nB乙\n答案B";

    const Run edit = runParse(
        { u"--boxes"_qs, boxes, u"--edit-window"_qs, u"--type"_qs, u"多选题"_qs }, pasted);
    QCOMPARE(edit.status, 0);
    QCOMPARE(boxesOf(edit.out),
        expectedBoxes(u"已有题目"_qs, u"B"_qs, { u"甲"_qs, u"乙"_qs, {}, {}, u"E旧"_qs }));

    const Run add = runParse({ u"--boxes"_qs, boxes }, pasted);
    QCOMPARE(add.status, 0);
    QCOMPARE(
        boxesOf(add.out), expectedBoxes(u"已有题目"_qs, u"B"_qs, { {}, {}, {}, {}, u"E旧"_qs }));
}

void TestParseCommand::keepsLineBreaksAsCrLf()
{
    // Line breaks from a file, the pasted text and the boxes alike come out as CR LF.
    const QString boxes = writeFile(u"boxes.json"_qs, R"({"SA": "一\n二"})");
    const Run run
        = runParse({ u"--boxes"_qs, boxes, u"--type"_qs, u"填空题"_qs }, "第一行\r第二行\n");
    QCOMPARE(run.status, 0);
    QCOMPARE(boxesOf(run.out), expectedBoxes(u"第一行\r\n第二行\r\n"_qs, {}, { u"一\r\n二"_qs }));
}

void TestParseCommand::printsUsageOnHelp()
{
    const Run run = runParse({ u"--help"_qs }, kQuestion);
    QCOMPARE(run.status, 0);
    QVERIFY(run.out.startsWith("用法：tikedit parse"));
}

void TestParseCommand::rejectsBadInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("boxesFile");
    QTest::addColumn<QString>("errorPart");

    const QString boxes = u"{boxes}"_qs;
    QTest::newRow("missing file") << QStringList { u"{dir}/没有这个文件.txt"_qs } << QByteArray()
                                  << u"不存在"_qs;
    QTest::newRow("folder as file")
        << QStringList { u"{dir}"_qs } << QByteArray() << u"无法读取"_qs;
    QTest::newRow("missing boxes file")
        << QStringList { u"--boxes"_qs, u"{dir}/没有.json"_qs } << QByteArray() << u"不存在"_qs;
    QTest::newRow("boxes not JSON")
        << QStringList { u"--boxes"_qs, boxes } << QByteArray("{timu") << u"JSON"_qs;
    QTest::newRow("boxes not an object")
        << QStringList { u"--boxes"_qs, boxes } << QByteArray(R"(["timu"])") << u"JSON 对象"_qs;
    QTest::newRow("boxes with unknown key")
        << QStringList { u"--boxes"_qs, boxes } << QByteArray(R"({"sa": "x"})") << u"【sa】"_qs;
    QTest::newRow("boxes with a number") << QStringList { u"--boxes"_qs, boxes }
                                         << QByteArray(R"({"answer": 1})") << u"【answer】"_qs;
    QTest::newRow("unknown type") << QStringList { u"--type"_qs, u"问答题"_qs } << QByteArray()
                                  << u"【问答题】"_qs;
    QTest::newRow("type without value")
        << QStringList { u"--type"_qs } << QByteArray() << u"type"_qs;
    QTest::newRow("value for a switch")
        << QStringList { u"--edit-window=1"_qs } << QByteArray() << u"不带值"_qs;
    QTest::newRow("unknown option") << QStringList { u"--fast"_qs } << QByteArray() << u"fast"_qs;
    QTest::newRow("two files") << QStringList { u"a.txt"_qs, u"b.txt"_qs } << QByteArray()
                               << u"一个文件"_qs;
}

void TestParseCommand::rejectsBadInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, boxesFile);
    QFETCH(QString, errorPart);

    const QString boxes = writeFile(u"boxes.json"_qs, boxesFile);
    for (QString &argument : arguments) {
        argument.replace(u"{boxes}"_qs, boxes);
        argument.replace(u"{dir}"_qs, m_dir->path());
    }

    const Run run = runParse(arguments, kQuestion);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.contains(errorPart), qPrintable(run.err));
}

void TestParseCommand::runsAsTikeditParse()
{
#ifdef QUELVO_TIKEDIT_PATH
    const QString program = QStringLiteral(QUELVO_TIKEDIT_PATH);
    if (!QFile::exists(program) && qEnvironmentVariable("CI") != u"true")
        QSKIP("tikedit is not built");

    QProcess process;
    process.start(program, { u"parse"_qs, u"--type"_qs, u"单选题"_qs });
    QVERIFY(process.waitForStarted());
    process.write(kQuestion);
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(boxesOf(process.readAllStandardOutput()),
        expectedBoxes(u"下列哪一项正确"_qs, u"B"_qs, { u"甲"_qs, u"乙"_qs }));

    process.start(program, { u"parse"_qs, m_dir->filePath(u"没有.txt"_qs) });
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(QString::fromUtf8(process.readAllStandardError()).contains(u"不存在"_qs));
#else
    QSKIP("this build has no tikedit program");
#endif
}

void TestParseCommand::endlessInputExits2()
{
    EndlessDevice endless;
    QByteArray outBytes;
    QString errText;
    QTextStream in(&endless);
    QTextStream out(&outBytes, QIODevice::WriteOnly);
    QTextStream err(&errText, QIODevice::WriteOnly);
    QCOMPARE(runParseCommand({}, in, out, err), 2);
    QVERIFY2(errText.contains(u"标准输入 超过 16 MB"_qs), qPrintable(errText));
    QCOMPARE(outBytes, QByteArray());

    // A device reports the size 0, yet never ends.
    if (QFile::exists(u"/dev/zero"_qs)) {
        const Run run = runParse({ u"/dev/zero"_qs });
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(u"超过 16 MB"_qs), qPrintable(run.err));
    }
}

QTEST_GUILESS_MAIN(TestParseCommand)
#include "tst_parse_command.moc"
