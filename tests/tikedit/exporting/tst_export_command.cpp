#include "authoring/question_rows.h"
#include "exporting/export_command.h"
#include "postgres_fixture.h"
#include "sqlite_home_fixture.h"
#include "test_files.h"

#include "support/command_run.h"
#include <QTemporaryDir>

#include <QTest>
#include <QXmlStreamReader>

namespace {

const QString kBank = QStringLiteral("物理_1%");

CommandRun run(const QStringList &arguments)
{
    return runCommand(runExportCommand, arguments);
}

// One question of each type, the single choice with a picture.
QList<StoredQuestion> questions()
{
    QList<StoredQuestion> list;
    const auto make = [](const QString &type, const QString &text, const QString &answer) {
        StoredQuestion q;
        q.mantype = kBank;
        q.qtype = type;
        q.question = text;
        q.answer = answer;
        q.nandu = QStringLiteral("普通");
        q.why0 = QStringLiteral("--");
        q.adder = QStringLiteral("演示编辑");
        return q;
    };
    StoredQuestion single
        = make(QStringLiteral("单选题"), QStringLiteral("1 N 等于（  ）"), QStringLiteral("A"));
    single.options = { QStringLiteral("1 kg·m/s²"), QStringLiteral("1 J"), {}, {}, {}, {} };
    single.pictures[0] = jpegBytes(10, 10, Qt::red);
    list << single;
    StoredQuestion multiple
        = make(QStringLiteral("多选题"), QStringLiteral("矢量有（  ）"), QStringLiteral("AC"));
    multiple.options
        = { QStringLiteral("力"), QStringLiteral("质量"), QStringLiteral("速度"), {}, {}, {} };
    list << multiple;
    StoredQuestion truth
        = make(QStringLiteral("判断题"), QStringLiteral("光速有限。"), QStringLiteral("A"));
    truth.options = { QStringLiteral("正确"), QStringLiteral("错误"), {}, {}, {}, {} };
    list << truth;
    StoredQuestion blank = make(
        QStringLiteral("填空题"), QStringLiteral("g 约为____m/s²。"), QStringLiteral("任意"));
    blank.options[0] = QStringLiteral("9.8");
    list << blank;
    StoredQuestion applied = make(
        QStringLiteral("应用题"), QStringLiteral("求 {a} = 2 时的 b~c。"), QStringLiteral("任意"));
    applied.options[0] = QStringLiteral("b = 4");
    list << applied;
    return list;
}

// The question types of a Moodle XML file, in order; empty when it is not well formed.
QStringList moodleTypes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QStringList types;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"question")
            types << xml.attributes().value(QStringLiteral("type")).toString();
    }
    return xml.hasError() ? QStringList { QStringLiteral("error: ") + xml.errorString() } : types;
}

} // namespace

class ExportCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formats_data();
    void formats();
    void failures_data();
    void failures();
    void exportsFromAServer();

private:
    SqliteHome m_home;
    QString m_local;
    QTemporaryDir m_out;
    PostgresFixture m_pg;
};

void ExportCommandTest::initTestCase()
{
    Result<Connection> local = m_home.openLocal();
    QVERIFY(local);
    for (const StoredQuestion &q : questions())
        QVERIFY(insertLocalQuestion(*local, q, std::nullopt));
    m_local = m_home.filePath(QStringLiteral("anguidb.sqlite"));
}

void ExportCommandTest::formats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("said");
    QTest::newRow("docx") << "docx"
                          << "bank.docx"
                          << "5道题";
    QTest::newRow("docx-key") << "docx-key"
                              << "bank-key.docx"
                              << "5道题";
    QTest::newRow("moodle-xml") << "moodle-xml"
                                << "bank.xml"
                                << "5道题";
    QTest::newRow("gift leaves out the pictured question") << "gift"
                                                           << "bank.txt"
                                                           << "4道题";
}

void ExportCommandTest::formats()
{
    QFETCH(QString, format);
    QFETCH(QString, file);
    QFETCH(QString, said);
    const QString path = m_out.filePath(file);
    const CommandRun result
        = run({ "--local", m_local, "--bank", kBank, "--format", format, "--output", path });
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QVERIFY2(result.out.contains(said), qPrintable(result.out));
    QVERIFY(QFileInfo(path).size() > 0);
    if (format == u"moodle-xml") {
        QCOMPARE(moodleTypes(path),
            QStringList(
                { "category", "multichoice", "multichoice", "truefalse", "shortanswer", "essay" }));
        const QByteArray xml = fileBytes(path);
        QVERIFY(xml.contains("@@PLUGINFILE@@/q1.jpeg"));
        QVERIFY(xml.contains("encoding=\"base64\""));
    }
    if (format == u"gift") {
        const QString gift = QString::fromUtf8(fileBytes(path));
        QVERIFY2(
            gift.contains(QStringLiteral("求 \\{a\\} \\= 2 时的 b\\~c。 {}")), qPrintable(gift));
        QVERIFY2(
            gift.contains(QStringLiteral("{~%50%力 ~%-100%质量 ~%50%速度}")), qPrintable(gift));
        QVERIFY(result.out.contains(QStringLiteral("1道题带图片")));
    }
}

void ExportCommandTest::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");
    QTest::newRow("nothing") << QStringList() << "--local 或 --server";
    QTest::newRow("unknown format")
        << QStringList({ "--local", "x.sqlite", "--bank", "b", "--format", "pdf", "--output", "o" })
        << "未知的格式【pdf】";
    QTest::newRow("missing local file") << QStringList({ "--local", "/nonexistent/anguidb.sqlite",
        "--bank", "b", "--format", "docx", "--output", "o" })
                                        << "不存在";
    QTest::newRow("a value missing") << QStringList({ "--bank" }) << "缺少值";
    QTest::newRow("an unknown word") << QStringList({ "--colour" }) << "未知的参数";
}

void ExportCommandTest::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    const CommandRun result = run(arguments);
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.contains(said), qPrintable(result.err));
}

void ExportCommandTest::exportsFromAServer()
{
    QUELVO_REQUIRE_POSTGRES(m_pg);
    Result<Connection> server = m_pg.open();
    QVERIFY(server);
    for (const StoredQuestion &q : questions())
        QVERIFY(insertUnlessDuplicate(*server, q));
    qputenv("QUELVO_SERVER_UID", qgetenv("QUELVO_PG_USER"));
    qputenv("QUELVO_SERVER_PWD", qgetenv("QUELVO_PG_PASSWORD"));
    const QString path = m_out.filePath(QStringLiteral("server.xml"));
    const CommandRun result = run({ "--server", m_pg.serverTemplate(), m_pg.address(), "--bank",
        kBank, "--format", "moodle-xml", "--output", path });
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QCOMPARE(moodleTypes(path).size(), 6);
}

QTEST_GUILESS_MAIN(ExportCommandTest)
#include "tst_export_command.moc"
