#include "question_values.h"
#include "server_pair.h"
#include "sqlite_home_fixture.h"
#include "sync/question_sync.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

const QString kTimu = QStringLiteral("timu");
const QString kBank = QStringLiteral("初中物理");
const QString kSingle = QStringLiteral("单选题");

// Questions "题n" of one bank and type, oldest first.
QList<QVariantList> numbered(int from, int count)
{
    QList<QVariantList> rows;
    for (int i = from; i < from + count; ++i)
        rows << questionValues(kBank, QStringLiteral("题%1").arg(i), kSingle);
    return rows;
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    bytes[0] = '\0'; // a zero byte ends nothing
    return bytes;
}

QString bankOf(Connection &db, qint64 id)
{
    const Result<QVariant> bank
        = selectValue(db, QStringLiteral("SELECT mantype FROM timu WHERE id = ?"), { id });
    return bank ? bank->toString() : QString();
}

qint64 insertQuestion(Connection &db, const QVariantList &values)
{
    QList<Field> fields;
    for (int i = 0; i < kQuestionColumns.size(); ++i)
        fields << Field { kQuestionColumns.at(i), values.at(i) };
    const Result<qint64> id = insertRow(db, kTimu, fields);
    return id ? *id : -1;
}

} // namespace

class TestQuestionSync : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void limitTextMustBeAWholeNumber_data();
    void limitTextMustBeAWholeNumber();
    void runOfPresentQuestionsStopsThePass_data();
    void runOfPresentQuestionsStopsThePass();
    void keyHasBankTextAndType();
    void awkwardTextsAndNullTypeAreNotCopiedAgain();
    void picturesArriveByteForByte();
    void everyValueArrivesExactly();
    void rightToLeftCopiesTheOtherWay();
    void dryRunCountsAndWritesNothing();
    void cancelKeepsWholePagesAndARerunConverges();
    void cancelledPassNamesTheLimitARerunNeeds();
    void questionTheTargetRefusesIsNamedAndTheOthersArrive();
    void serverLostMidPassIsReportedAndARerunConverges();
    void sqliteServersMatchAsTheirLikeWould();
    void bankNameCorrectionChangesTheFirstMatchOnly();
    void bankNameCorrectionStopsAfterAgreeingRun();

private:
    ServerPair m_servers;
};

void TestQuestionSync::init()
{
    QUELVO_REQUIRE_SERVER_PAIR(m_servers);
}

void TestQuestionSync::limitTextMustBeAWholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("limit"); // -1: refused
    QTest::newRow("100") << "100" << qint64(100);
    QTest::newRow("spaces") << " 7 " << qint64(7);
    QTest::newRow("zero") << "0" << qint64(0);
    QTest::newRow("letters") << "abc" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
    QTest::newRow("fraction") << "1.5" << qint64(-1);
}

void TestQuestionSync::limitTextMustBeAWholeNumber()
{
    QFETCH(QString, text);
    QFETCH(qint64, limit);
    const std::optional<qint64> parsed = duplicateLimit(text);
    QCOMPARE(parsed.value_or(-1), limit);
}

void TestQuestionSync::runOfPresentQuestionsStopsThePass_data()
{
    // Left holds questions 1..total (1 oldest); right already holds those listed in present.
    QTest::addColumn<int>("total");
    QTest::addColumn<QList<int>>("present");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("copied");

    QList<int> all101;
    for (int i = 1; i <= 101; ++i)
        all101 << i;
    QTest::newRow("101 present, limit 100")
        << 101 << all101 << qint64(100)
        << "0/101/连续相同100)正在向右同步题目[timu].. - 连续相同101，程序已自动中止..." << 0;

    QList<int> aroundOne; // 100 present, 1 new, 100 present
    for (int i = 1; i <= 201; ++i) {
        if (i != 101)
            aroundOne << i;
    }
    QTest::newRow("100 present, 1 new, 100 present")
        << 201 << aroundOne << qint64(100) << "向右同步成功，共创建新题目:1(全部题库)" << 1;

    QTest::newRow("limit 0 stops at the first present")
        << 5 << QList<int> { 4 } << qint64(0)
        << "1/2/连续相同0)正在向右同步题目[timu].. - 连续相同1，程序已自动中止..." << 1;
}

void TestQuestionSync::runOfPresentQuestionsStopsThePass()
{
    QFETCH(int, total);
    QFETCH(QList<int>, present);
    QFETCH(qint64, limit);
    QFETCH(QString, caption);
    QFETCH(int, copied);
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    QVERIFY(putRows(left, kTimu, kQuestionColumns, numbered(1, total)));
    QList<QVariantList> there;
    for (int i : present)
        there << numbered(i, 1);
    QVERIFY(putRows(right, kTimu, kQuestionColumns, there));

    const PassOutcome outcome = syncQuestions(left, right, true, limit, {});
    QCOMPARE(outcome.caption, caption);
    QCOMPARE(outcome.message, QString());
    QCOMPARE(rowCount(right, kTimu), present.size() + copied);
}

void TestQuestionSync::keyHasBankTextAndType()
{
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    const QString text = QStringLiteral("同一道题");
    QVERIFY(putRows(right, kTimu, kQuestionColumns, { questionValues(kBank, text, kSingle) }));
    QVERIFY(putRows(left, kTimu, kQuestionColumns,
        { questionValues(kBank, text, kSingle),
            questionValues(QStringLiteral("高中数学"), text, kSingle),
            questionValues(kBank, text, QStringLiteral("多选题")),
            questionValues(QStringLiteral("初中物"), text, kSingle) }));

    const PassOutcome outcome = syncQuestions(left, right, true, 100, {});
    QCOMPARE(outcome.caption, QStringLiteral("向右同步成功，共创建新题目:3(全部题库)"));
    QCOMPARE(tableRows(left, kTimu, kQuestionColumns), tableRows(right, kTimu, kQuestionColumns));
}

void TestQuestionSync::awkwardTextsAndNullTypeAreNotCopiedAgain()
{
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    const QVariant nullText(QMetaType::fromType<QString>());
    QVERIFY(putRows(left, kTimu, kQuestionColumns,
        { questionValues(kBank, QStringLiteral("填空：____是____"), kSingle),
            questionValues(kBank, QStringLiteral("增长了50%"), kSingle),
            questionValues(kBank, QStringLiteral("见图[1]"), kSingle),
            questionValues(kBank, QStringLiteral("it's \\ 反斜杠"), kSingle),
            questionValues(kBank, QStringLiteral("没有题型"), nullText),
            questionValues(nullText, QStringLiteral("没有题库"), kSingle),
            questionValues(kBank,
                QStringLiteral("长题") + QStringLiteral("很长的题目文字").repeated(3000),
                kSingle) }));
    // Patterns that would match everything above if the texts were used as LIKE patterns.
    QVERIFY(putRows(right, kTimu, kQuestionColumns,
        { questionValues(kBank, QStringLiteral("填空：ab是cd"), kSingle),
            questionValues(kBank, QStringLiteral("增长了50倍"), kSingle),
            questionValues(kBank, QStringLiteral("见图1"), kSingle) }));

    const PassOutcome first = syncQuestions(left, right, true, 100, {});
    QCOMPARE(first.caption, QStringLiteral("向右同步成功，共创建新题目:7(全部题库)"));
    const PassOutcome second = syncQuestions(left, right, true, 100, {});
    QCOMPARE(second.caption, QStringLiteral("向右同步成功，共创建新题目:0(全部题库)"));
    QCOMPARE(rowCount(right, kTimu), 10);
}

void TestQuestionSync::picturesArriveByteForByte()
{
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    QVariantList question = questionValues(kBank, QStringLiteral("看图回答"), kSingle);
    question[kQuestionColumns.indexOf(QStringLiteral("QJPG"))] = randomBytes(1024 * 1024 + 17);
    question[kQuestionColumns.indexOf(QStringLiteral("CJPG"))] = randomBytes(3);
    question[kQuestionColumns.indexOf(QStringLiteral("WJPG"))] = QByteArray("");
    QVERIFY(putRows(left, kTimu, kQuestionColumns, { question, numbered(1, 1).first() }));

    const PassOutcome outcome = syncQuestions(left, right, true, 100, {});
    QCOMPARE(outcome.caption, QStringLiteral("向右同步成功，共创建新题目:2(全部题库)"));
    QCOMPARE(tableRows(left, kTimu, kQuestionColumns), tableRows(right, kTimu, kQuestionColumns));
}

void TestQuestionSync::everyValueArrivesExactly()
{
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    // Texts that mean something inside the statement that carries them, empty and null values.
    QList<QVariantList> rows;
    const QStringList texts { QStringLiteral("引号\"和{花括号},逗号"), QStringLiteral("NULL"),
        QStringLiteral("反斜杠\\x00\\"), QStringLiteral("{}"), QStringLiteral("😀𠮷\r\n换行") };
    for (const QString &text : texts)
        rows << questionValues(kBank, text, kSingle);
    const int option = kQuestionColumns.indexOf(QStringLiteral("SA"));
    rows[0][option] = QString(QLatin1String(""));
    rows[1][option] = QVariant(QMetaType::fromType<QString>());
    // Nulls held in a value, as a text built from a null one or a picture never loaded.
    rows[2][option] = QVariant(QString());
    rows[4][kQuestionColumns.indexOf(QStringLiteral("WJPG"))] = QVariant(QByteArray());
    rows[2][kQuestionColumns.indexOf(QStringLiteral("QJPG"))] = QByteArray("");
    rows[3][kQuestionColumns.indexOf(QStringLiteral("QJPG"))] = QByteArray("\0\\\"{},", 7);
    rows[4][kQuestionColumns.indexOf(QStringLiteral("stime"))]
        = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999));
    rows[4][kQuestionColumns.indexOf(QStringLiteral("id2"))] = QVariant(QMetaType::fromType<int>());
    QVERIFY(putRows(left, kTimu, kQuestionColumns, rows));

    QCOMPARE(syncQuestions(left, right, true, 100, {}).caption,
        QStringLiteral("向右同步成功，共创建新题目:5(全部题库)"));
    QCOMPARE(tableRows(left, kTimu, kQuestionColumns), tableRows(right, kTimu, kQuestionColumns));
    const Result<QVariant> nullOption
        = selectValue(right, QStringLiteral("SELECT COUNT(*) FROM timu WHERE SA IS NULL"));
    QCOMPARE(nullOption->toInt(), 2);
}

void TestQuestionSync::rightToLeftCopiesTheOtherWay()
{
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    QVERIFY(putRows(right, kTimu, kQuestionColumns, numbered(1, 3)));
    const PassOutcome outcome = syncQuestions(right, left, false, 100, {});
    QCOMPARE(outcome.caption, QStringLiteral("向左同步成功，共创建新题目:3(全部题库)"));
    QCOMPARE(rowCount(left, kTimu), 3);
}

void TestQuestionSync::dryRunCountsAndWritesNothing()
{
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    // Two copies of one question in the source: the second is already there by the time it is
    // looked up, in the preview too.
    QVERIFY(putRows(left, kTimu, kQuestionColumns, numbered(1, 3) + numbered(1, 1)));
    SyncControl control;
    control.dryRun = true;
    const PassOutcome outcome = syncQuestions(left, right, true, 100, control);
    QCOMPARE(outcome.end, PassEnd::Finished);
    QCOMPARE(outcome.caption,
        QStringLiteral(
            "预览完成（没有写入任何数据）：向右同步题目，比对 4 道题，将创建新题目 3 道"));
    QCOMPARE(
        outcome.report, QStringLiteral("仅预览：向右同步题目，比对 4 道题，将创建新题目 3 道"));
    QCOMPARE(rowCount(right, kTimu), 0);
    QCOMPARE(syncQuestions(left, right, true, 100, {}).caption,
        QStringLiteral("向右同步成功，共创建新题目:3(全部题库)"));
}

void TestQuestionSync::cancelKeepsWholePagesAndARerunConverges()
{
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    QVERIFY(putRows(left, kTimu, kQuestionColumns, numbered(1, 300)));
    SyncControl control;
    int pages = 0;
    control.progress = [&pages](const QString &, qint64, qint64) { ++pages; };
    control.cancelRequested = [&pages] { return pages >= 1; };
    const PassOutcome cancelled = syncQuestions(left, right, true, 100, control);
    QCOMPARE(cancelled.end, PassEnd::Cancelled);
    const qint64 saved = rowCount(right, kTimu);
    QVERIFY(saved > 0 && saved < 300);
    QVERIFY2(cancelled.message.contains(QStringLiteral("创建新题目 %1 道").arg(saved)),
        qPrintable(cancelled.message));

    // The newest were copied first; a run from the top meets them and goes on below them only
    // when the limit lets it.
    const PassOutcome rerun = syncQuestions(left, right, true, 1000, {});
    QCOMPARE(
        rerun.caption, QStringLiteral("向右同步成功，共创建新题目:%1(全部题库)").arg(300 - saved));
    QCOMPARE(tableRows(left, kTimu, kQuestionColumns), tableRows(right, kTimu, kQuestionColumns));
}

void TestQuestionSync::cancelledPassNamesTheLimitARerunNeeds()
{
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    QVERIFY(putRows(left, kTimu, kQuestionColumns, numbered(1, 300)));
    SyncControl control;
    control.progress = [](const QString &, qint64, qint64) {};
    control.cancelRequested = [] { return true; };
    const PassOutcome cancelled = syncQuestions(left, right, true, 10, control);
    QCOMPARE(cancelled.end, PassEnd::Cancelled);
    const qint64 compared = rowCount(right, kTimu);
    QVERIFY(compared > 10 && compared < 300);
    QVERIFY2(
        cancelled.message.contains(QStringLiteral("上限（现在是 10）改为不小于 %1").arg(compared)),
        qPrintable(cancelled.message));

    // What the message says: the same limit stops among the copied questions, the one named
    // goes on below them.
    QCOMPARE(syncQuestions(left, right, true, 10, {}).end, PassEnd::Stopped);
    QCOMPARE(rowCount(right, kTimu), compared);
    const PassOutcome rerun = syncQuestions(left, right, true, compared, {});
    QCOMPARE(rerun.end, PassEnd::Finished);
    QCOMPARE(rowCount(right, kTimu), 300);
}

void TestQuestionSync::questionTheTargetRefusesIsNamedAndTheOthersArrive()
{
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    // A rule of the target server that one question breaks.
    QVERIFY(execute(right,
        QStringLiteral(
            "ALTER TABLE timu ADD CONSTRAINT no_draft CHECK (QUESTION NOT LIKE '草稿%')")));
    QList<QVariantList> rows = numbered(1, 40);
    rows[17][kQuestionColumns.indexOf(QStringLiteral("QUESTION"))] = QStringLiteral("草稿：未完成");
    QVERIFY(putRows(left, kTimu, kQuestionColumns, rows));

    const PassOutcome outcome = syncQuestions(left, right, true, 100, {});
    QCOMPARE(outcome.end, PassEnd::Failed);
    QCOMPARE(rowCount(right, kTimu), 39);
    QVERIFY2(outcome.message.contains(QStringLiteral("创建新题目 39 道"))
            && outcome.message.contains(QStringLiteral("【初中物理，草稿：未完成，单选题】"))
            && outcome.message.contains(QStringLiteral("no_draft")),
        qPrintable(outcome.message));
}

void TestQuestionSync::sqliteServersMatchAsTheirLikeWould()
{
    // The demo's stand-in servers: SQLite's LIKE ignores ASCII case, and refuses patterns over
    // 50,000 bytes, which a long reading passage passes.
    SqliteHome home;
    Result<Connection> left = home.createServer(QStringLiteral("127.0.0.1,25159"));
    Result<Connection> right = home.createServer(QStringLiteral("127.0.0.1,18768"));
    QVERIFY(left && right);
    const QString passage = QStringLiteral("阅读下面的材料，回答问题。").repeated(2000);
    QVERIFY(putRows(*left, kTimu, kQuestionColumns,
        { questionValues(kBank, passage, kSingle),
            questionValues(kBank, QStringLiteral("Ohm's LAW"), kSingle),
            questionValues(kBank, QStringLiteral("欧姆定律"), kSingle) }));
    QVERIFY(putRows(*right, kTimu, kQuestionColumns,
        { questionValues(kBank, QStringLiteral("ohm's law"), kSingle) }));

    QCOMPARE(syncQuestions(*left, *right, true, 100, {}).caption,
        QStringLiteral("向右同步成功，共创建新题目:2(全部题库)"));
    QCOMPARE(syncQuestions(*left, *right, true, 100, {}).caption,
        QStringLiteral("向右同步成功，共创建新题目:0(全部题库)"));
    const Result<QVariant> copied = selectValue(
        *right, QStringLiteral("SELECT QUESTION FROM timu WHERE length(QUESTION) > 1000"));
    QCOMPARE(copied->toString(), passage);

    QVERIFY(execute(
        *left, QStringLiteral("UPDATE timu SET mantype = ?"), { QStringLiteral("新题库") }));
    QCOMPARE(syncQuestionBanks(*left, *right, 100, {}).caption,
        QStringLiteral("向右同步题目题库名称成功，共搜索:3(全部题库)"));
    QCOMPARE(tableRows(*right, kTimu, { QStringLiteral("mantype") }),
        QList<QVariantList>(3, { QStringLiteral("新题库") }));
}

void TestQuestionSync::serverLostMidPassIsReportedAndARerunConverges()
{
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    QList<QVariantList> rows = numbered(1, 300);
    for (int i = 0; i < rows.size(); i += 7)
        rows[i][kQuestionColumns.indexOf(QStringLiteral("AJPG"))] = randomBytes(20000);
    QVERIFY(putRows(left, kTimu, kQuestionColumns, rows));
    bool cut = false;
    const SyncControl control = m_servers.cutOffAtFirstProgress(right, cut);
    const PassOutcome failed = syncQuestions(left, right, true, 100, control);
    QVERIFY(cut);
    QCOMPARE(failed.end, PassEnd::Failed);
    Connection again = m_servers.openRight();
    const qint64 saved = rowCount(again, kTimu);
    QVERIFY2(failed.message.contains(QStringLiteral("创建新题目 %1 道").arg(saved)),
        qPrintable(failed.message));

    const PassOutcome rerun = syncQuestions(left, again, true, 1000, {});
    QCOMPARE(rerun.end, PassEnd::Finished);
    QCOMPARE(tableRows(left, kTimu, kQuestionColumns), tableRows(again, kTimu, kQuestionColumns));
}

void TestQuestionSync::bankNameCorrectionChangesTheFirstMatchOnly()
{
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    QVERIFY(putRows(left, kTimu, kQuestionColumns,
        { questionValues(QStringLiteral("新名字"), QStringLiteral("改名的题"), kSingle),
            questionValues(kBank, QStringLiteral("右边没有的题"), kSingle) }));
    const qint64 first = insertQuestion(
        right, questionValues(QStringLiteral("旧名字"), QStringLiteral("改名的题"), kSingle));
    const qint64 second = insertQuestion(
        right, questionValues(QStringLiteral("旧名字"), QStringLiteral("改名的题"), kSingle));
    const qint64 pattern = insertQuestion(
        right, questionValues(QStringLiteral("旧名字"), QStringLiteral("改名的_"), kSingle));

    const PassOutcome outcome = syncQuestionBanks(left, right, 100, {});
    QCOMPARE(outcome.caption, QStringLiteral("向右同步题目题库名称成功，共搜索:2(全部题库)"));
    QCOMPARE(bankOf(right, first), QStringLiteral("新名字"));
    QCOMPARE(bankOf(right, second), QStringLiteral("旧名字"));
    QCOMPARE(bankOf(right, pattern), QStringLiteral("旧名字"));
    QCOMPARE(rowCount(right, kTimu), 3);
}

void TestQuestionSync::bankNameCorrectionStopsAfterAgreeingRun()
{
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    QVERIFY(putRows(left, kTimu, kQuestionColumns, numbered(1, 5)));
    QVERIFY(putRows(right, kTimu, kQuestionColumns, numbered(1, 5)));
    const PassOutcome outcome = syncQuestionBanks(left, right, 2, {});
    QCOMPARE(outcome.end, PassEnd::Stopped);
    QCOMPARE(outcome.caption,
        QStringLiteral("0/3/连续相同2)正在向右同步题目题库名称[timu].. - 连续相同3，共搜索:3，"
                       "程序已自动中止..."));
}

QTEST_GUILESS_MAIN(TestQuestionSync)
#include "tst_question_sync.moc"
