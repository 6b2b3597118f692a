#include "data/query.h"
#include "importing/check_duplicates_command.h"
#include "sqlite_home_fixture.h"

#include "support/command_run.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QTest>

namespace {

CommandRun run(const QStringList &arguments)
{
    return runCommand(runCheckDuplicatesCommand, arguments);
}

QList<QJsonArray> matchLists(const QString &out)
{
    QList<QJsonArray> lists;
    for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts))
        lists << QJsonDocument::fromJson(line.toUtf8()).object().value(u"matches").toArray();
    return lists;
}

} // namespace

class CheckDuplicatesCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void questionsFileGivesOneLinePerQuestion();
    void paperIsReadAsTheImportReadsIt();
    void failures_data();
    void failures();
    void helpPrintsTheUsage();

private:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_home.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }

    SqliteHome m_home;
    QString m_database;
    qint64 m_boiling = 0;
    qint64 m_ocean = 0;
};

void CheckDuplicatesCommandTest::initTestCase()
{
    Result<Connection> local = m_home.openLocal();
    QVERIFY(local);
    const auto insert = [&](const QString &bank, const QString &timu, const QString &type,
                            const QString &sa, const QString &sb, const QString &answer) {
        const Result<qint64> id = insertRow(*local, QStringLiteral("timu"),
            { { QStringLiteral("mantype"), bank }, { QStringLiteral("QUESTION"), timu },
                { QStringLiteral("Qtype"), type }, { QStringLiteral("SA"), sa },
                { QStringLiteral("SB"), sb }, { QStringLiteral("answer"), answer } });
        return id ? *id : 0;
    };
    m_boiling = insert(QStringLiteral("物理"),
        QStringLiteral("水在标准大气压下的沸点是多少摄氏度？（ ）"), QStringLiteral("单选题"),
        QStringLiteral("100"), QStringLiteral("90"), QStringLiteral("A"));
    m_ocean = insert(QStringLiteral("地理"), QStringLiteral("地球上最大的大洋是________。"),
        QStringLiteral("填空题"), QStringLiteral("太平洋"), QString(""), QStringLiteral("任意"));
    QVERIFY(m_boiling && m_ocean);
    m_database = m_home.filePath(QStringLiteral("anguidb.sqlite"));
}

void CheckDuplicatesCommandTest::questionsFileGivesOneLinePerQuestion()
{
    const QString jsonl = write(QStringLiteral("q.jsonl"),
        QStringLiteral(
            "{\"type\": \"单选题\", \"timu\": \"1. 水在标准大气压下的沸点是多少摄氏度?( )\", "
            "\"SA\": \"90\", \"SB\": \"100\", \"answer\": \"B\"}\n"
            "\n"
            "{\"type\": \"填空题\", \"timu\": \"地球上最大的大洋是____。\", \"SA\": \"大西洋\", "
            "\"answer\": \"任意\"}\n"
            "{\"type\": \"单选题\", \"timu\": \"声音在真空中能传播吗？\", \"SA\": \"能\", "
            "\"SB\": \"不能\", \"answer\": \"B\"}\n")
            .toUtf8());
    const CommandRun result
        = run({ QStringLiteral("--local"), m_database, QStringLiteral("--questions"), jsonl });
    QCOMPARE(result.status, 0);
    const QList<QJsonArray> lists = matchLists(result.out);
    QCOMPARE(lists.size(), 3);
    const QJsonObject copy = lists[0].first().toObject();
    QCOMPARE(copy.value(u"id").toInteger(), m_boiling);
    QCOMPARE(copy.value(u"mantype").toString(), QStringLiteral("物理"));
    QCOMPARE(copy.value(u"kind").toString(), QStringLiteral("duplicate"));
    QCOMPARE(copy.value(u"score").toDouble(), 1.0);
    const QJsonObject conflict = lists[1].first().toObject();
    QCOMPARE(conflict.value(u"id").toInteger(), m_ocean);
    QCOMPARE(conflict.value(u"kind").toString(), QStringLiteral("answer-conflict"));
    QVERIFY(lists[2].isEmpty());
    QVERIFY(QFile::exists(m_home.filePath(QStringLiteral("anguidb.duplicates.sqlite"))));
}

void CheckDuplicatesCommandTest::paperIsReadAsTheImportReadsIt()
{
    const QString paper = write(QStringLiteral("paper.txt"),
        QStringLiteral("一、单项选择题\n"
                       "1．水在标准大气压下的沸点是多少摄氏度？（　　）\n"
                       "A．90\tB．100\n"
                       "【答案】B\n"
                       "2．光在真空中的传播速度约为多少？（　　）\n"
                       "A．3×10^8 m/s\tB．340 m/s\n"
                       "【答案】A\n")
            .toUtf8());
    const CommandRun result = run({ QStringLiteral("--local"), m_database, paper });
    QCOMPARE(result.status, 0);
    const QList<QJsonArray> lists = matchLists(result.out);
    QCOMPARE(lists.size(), 2);
    QCOMPARE(lists[0].first().toObject().value(u"id").toInteger(), m_boiling);
    QCOMPARE(lists[0].first().toObject().value(u"kind").toString(), QStringLiteral("duplicate"));
    QVERIFY(lists[1].isEmpty());
}

void CheckDuplicatesCommandTest::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString missing = m_home.filePath(QStringLiteral("missing.sqlite"));
    const QString notJson = write(QStringLiteral("bad.jsonl"), "{\"timu\": \"a\"}\nnot json\n");
    const QString badType = write(QStringLiteral("type.jsonl"), "{\"type\": \"论述题\"}\n");
    const QString text = write(QStringLiteral("text.sqlite"), "this is no database");
    const QString questions = write(QStringLiteral("ok.jsonl"), "{\"timu\": \"a\"}\n");
    QTest::newRow("no arguments") << QStringList {} << QStringLiteral("--local");
    QTest::newRow("both inputs") << QStringList { QStringLiteral("--local"), m_database,
        QStringLiteral("--questions"), questions, QStringLiteral("paper.txt") }
                                 << QStringLiteral("二者只取其一");
    QTest::newRow("missing database") << QStringList { QStringLiteral("--local"), missing,
        QStringLiteral("--questions"), questions }
                                      << QStringLiteral("missing.sqlite");
    QTest::newRow("a file that is no database")
        << QStringList { QStringLiteral("--local"), text, QStringLiteral("--questions"), questions }
        << QStringLiteral("text.sqlite");
    QTest::newRow("a line that is no JSON") << QStringList { QStringLiteral("--local"), m_database,
        QStringLiteral("--questions"), notJson }
                                            << QStringLiteral("第 2 行");
    QTest::newRow("an unknown type") << QStringList { QStringLiteral("--local"), m_database,
        QStringLiteral("--questions"), badType }
                                     << QStringLiteral("论述题");
    QTest::newRow("missing questions file") << QStringList { QStringLiteral("--local"), m_database,
        QStringLiteral("--questions"), m_home.filePath(QStringLiteral("none.jsonl")) }
                                            << QStringLiteral("none.jsonl");
    QTest::newRow("missing paper") << QStringList { QStringLiteral("--local"), m_database,
        m_home.filePath(QStringLiteral("none.docx")) }
                                   << QStringLiteral("none.docx");
}

void CheckDuplicatesCommandTest::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CommandRun result = run(arguments);
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QVERIFY(result.out.isEmpty());
}

void CheckDuplicatesCommandTest::helpPrintsTheUsage()
{
    const CommandRun help = run({ QStringLiteral("--help") });
    QCOMPARE(help.status, 0);
    QVERIFY(help.out.contains(QStringLiteral("check-duplicates")));
}

QTEST_GUILESS_MAIN(CheckDuplicatesCommandTest)
#include "tst_check_duplicates_command.moc"
