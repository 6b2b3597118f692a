#include "authoring/question_rows.h"
#include "data/query.h"
#include "data/server_session.h"
#include "database_rows.h"
#include "importing/batch_import.h"
#include "importing/paper_file.h"
#include "importing/paper_reader.h"
#include "postgres_fixture.h"
#include "signin/run_variables.h"
#include "sqlite_home_fixture.h"
#include "test_files.h"

#include <QTest>

#include <optional>

namespace {

const QString kServer = QStringLiteral("127.0.0.1,1433");
const QString kBank = QStringLiteral("期末_卷%");
// Nobody listens there: the bank notice is refused at once.
const QString kRefusingWebsite = QStringLiteral("http://127.0.0.1:9");

// numbered single-choice questions "第n题" with answer B, then one true/false question.
QList<ImportItem> paper(int questions)
{
    QString text = QStringLiteral("一、单项选择题\n");
    for (int i = 1; i <= questions; ++i)
        text += QStringLiteral("%1. 第%1题：A.'甲'还是乙？\nA. 甲\nB. 乙\n答案：B\n").arg(i);
    text += QStringLiteral("三、判断题\n%1. 地球是圆的。\n答案：√\n").arg(questions + 1);
    QList<ImportItem> items;
    for (const PaperQuestion &question : readPaper(textDocument(text)))
        items << ImportItem { question, true };
    return items;
}

QList<Row> rows(Connection &db)
{
    const Result<QList<Row>> all = selectRows(db,
        QStringLiteral("SELECT id, id2, mantype, QUESTION, Qtype, answer, why0, SA, SC, adder, "
                       "QJPG FROM timu ORDER BY id"));
    return all ? *all : QList<Row>();
}

QList<Row> localRows(Connection &db)
{
    const Result<QList<Row>> all = selectRows(
        db, QStringLiteral("SELECT id, id2, QUESTION, Qtype, sid FROM timu ORDER BY id"));
    return all ? *all : QList<Row>();
}

// What an import test writes to: the settings, the server and the local database.
struct Databases
{
    Settings settings;
    Result<Connection> server;
    Result<Connection> local;

    bool ok() const { return server.ok() && local.ok(); }
};

// The bank's row in alltype, as 创建 leaves it.
bool addBank(Connection &db, const QString &bank = kBank)
{
    return execute(db, QStringLiteral("DELETE FROM alltype WHERE mantype = ?"), { bank }).ok()
        && insertRow(db, QStringLiteral("alltype"), { { QStringLiteral("mantype"), bank } }).ok();
}

qint64 countOf(Connection &db, const QString &table)
{
    const Result<QVariant> n
        = selectValue(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    return n ? n->toLongLong() : -1;
}

QList<ImportFate> fates(const ImportReport &report)
{
    QList<ImportFate> list;
    for (const ImportLine &line : report.lines)
        list << line.fate;
    return list;
}

} // namespace

class BatchImportTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void writesPairsInBatchesNumberedOn();
    void writesPairsOnPostgres();
    void skipsQuestionsOnTheServerAndRepeats();
    void localFailureWithdrawsTheBatchOnly();
    void localFailureWithdrawsTheBatchOnlyOnPostgres();
    void cancelStopsBetweenBatches();
    void serverFailureBeforeTheFirstBatchWritesNothing_data();
    void serverFailureBeforeTheFirstBatchWritesNothing();
    void serverRefusingABatchStopsThere();
    void localOnlySessionChecksTheLocalDatabase();
    void missingBankWritesNothing_data();
    void missingBankWritesNothing();
    void questionWithoutAnswerIsStoredEmptyAndFoundAgain();
    void reportListsEveryQuestion();

private:
    ImportContext context(const Settings &settings, std::function<bool(int, int)> progress = {})
    {
        return ImportContext { settings, m_run, m_address, nullptr, std::move(progress) };
    }
    ImportRequest request(int batchSize = 4) const
    {
        ImportRequest given;
        given.bank = kBank;
        given.adder = QStringLiteral("张老师");
        given.lastNumbers.insert(QStringLiteral("单选题"), 7);
        given.batchSize = batchSize;
        return given;
    }
    Databases onSqlite() const;
    Databases onEmptiedPostgres();
    void checkPairs(Connection &server, Connection &local, int expected);
    void failOneLocalBatch(Connection &server, Connection &local, const Settings &settings);

    std::optional<SqliteHome> m_home; // a fresh home folder for every test
    PostgresFixture m_pg;
    RunVariables m_run;
    QString m_address; // of the server the test imports to
};

void BatchImportTest::init()
{
    m_home.emplace();
    m_address = kServer;
    m_run = RunVariables {};
    m_run.username = QStringLiteral("张老师");
}

// A SQLite server at kServer.
Databases BatchImportTest::onSqlite() const
{
    Settings settings = m_home->settings();
    settings.websiteUrl = kRefusingWebsite;
    Result<Connection> server = m_home->createServer(kServer);
    if (server && !addBank(*server))
        server = Error { kErrorUnknown, QStringLiteral("no bank") };
    return { settings, std::move(server), m_home->openLocal() };
}

// The fixture's PostgreSQL server with no questions, the one the import goes to; the caller
// requires it first.
Databases BatchImportTest::onEmptiedPostgres()
{
    Settings settings = m_pg.settings(m_home->path());
    settings.websiteUrl = kRefusingWebsite;
    Result<Connection> server = m_pg.open();
    if (server) {
        if (const Result<int> emptied = execute(*server, QStringLiteral("DELETE FROM timu"));
            !emptied)
            server = emptied.error();
        else if (!addBank(*server))
            server = Error { kErrorUnknown, QStringLiteral("no bank") };
    }
    m_address = m_pg.address();
    return { settings, std::move(server), m_home->openLocal() };
}

void BatchImportTest::checkPairs(Connection &server, Connection &local, int expected)
{
    const QList<Row> onServer = rows(server);
    const QList<Row> onLocal = localRows(local);
    QCOMPARE(onServer.size(), expected);
    QCOMPARE(onLocal.size(), expected);
    for (int i = 0; i < expected; ++i) {
        QCOMPARE(onLocal[i].text("sid"), onServer[i].text("id"));
        QCOMPARE(onLocal[i].text("QUESTION"), onServer[i].text("QUESTION"));
        QCOMPARE(onLocal[i].integer("id2"), onServer[i].integer("id2"));
    }
}

void BatchImportTest::writesPairsInBatchesNumberedOn()
{
    Databases db = onSqlite();
    QVERIFY(db.ok());
    // The local bank has 判断题 up to 3 already: that type numbers on from there.

    QList<ImportItem> items = paper(10);
    const QByteArray jpeg = jpegBytes(16, 16, Qt::red);
    items[0].question.pictures[0] = jpeg;

    QList<int> progress;
    const ImportReport report
        = importQuestions(items, request(), context(db.settings, [&](int done, int total) {
              progress << done;
              return total == 11;
          }));
    QCOMPARE(report.failure, QString());
    QCOMPARE(report.count(ImportFate::Imported), 11);
    QCOMPARE(progress, QList<int>({ 4, 8, 11 }));
    checkPairs(*db.server, *db.local, 11);

    const QList<Row> stored = rows(*db.server);
    QCOMPARE(stored[0].integer("id2"), 8);
    QCOMPARE(stored[9].integer("id2"), 17);
    QCOMPARE(stored[0].text("mantype"), kBank);
    // Prepared as the submit prepares it: apostrophes turned, option markers without their dot.
    QCOMPARE(stored[0].text("QUESTION"), QStringLiteral("第1题：A‘甲‘还是乙？"));
    QCOMPARE(stored[0].text("why0"), QStringLiteral("--"));
    QCOMPARE(stored[0].text("adder"), QStringLiteral("张老师"));
    QCOMPARE(stored[0].text("SC"), QString(""));
    QCOMPARE(stored[0].bytes("QJPG"), jpeg);
    QVERIFY(stored[1].isNull("QJPG"));
    QCOMPARE(stored[10].text("Qtype"), QStringLiteral("判断题"));
    QCOMPARE(stored[10].text("SA"), QStringLiteral("正确"));
    QCOMPARE(stored[10].text("answer"), QStringLiteral("A"));
    QCOMPARE(stored[10].integer("id2"), 1);
    QCOMPARE(report.lastNumbers.value(QStringLiteral("单选题")), 17);
    QCOMPARE(report.lines[10].id2, 1);
    QCOMPARE(report.lines[10].serverId, stored[10].integer("id"));
}

void BatchImportTest::writesPairsOnPostgres()
{
    QUELVO_REQUIRE_POSTGRES(m_pg);
    Databases db = onEmptiedPostgres();
    QVERIFY(db.ok());
    ImportContext given = context(db.settings);
    ServerSession session;
    given.serverSession = &session;
    // Pictures in some questions only, every byte value among them.
    QList<ImportItem> items = paper(9);
    const QByteArray jpeg = jpegBytes(16, 16, Qt::blue);
    QByteArray everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte += char(i);
    items[1].question.pictures[0] = jpeg;
    items[4].question.pictures[1] = everyByte;
    const ImportReport report = importQuestions(items, request(), given);
    QCOMPARE(report.failure, QString());
    QCOMPARE(report.count(ImportFate::Imported), 10);
    checkPairs(*db.server, *db.local, 10);
    const QList<Row> stored = rows(*db.server);
    QCOMPARE(stored.value(8).integer("id2"), 16);
    QCOMPARE(stored.value(1).bytes("QJPG"), jpeg);
    QVERIFY(stored.value(0).isNull("QJPG"));
    const Result<QList<Row>> pictures = selectRows(*db.server,
        QStringLiteral("SELECT AJPG FROM timu WHERE id = ?"), { stored.value(4).integer("id") });
    QVERIFY(pictures.ok() && pictures->size() == 1);
    QCOMPARE(pictures->first().bytes("AJPG"), everyByte);
    const Result<QList<Row>> local = selectRows(*db.local,
        QStringLiteral("SELECT AJPG FROM timu WHERE id2 = ?"), { stored.value(4).integer("id2") });
    QVERIFY(local.ok() && local->size() == 1);
    QCOMPARE(local->first().bytes("AJPG"), everyByte);
    QVERIFY(execute(*db.server, QStringLiteral("DELETE FROM timu")).ok());
}

void BatchImportTest::skipsQuestionsOnTheServerAndRepeats()
{
    Databases db = onSqlite();
    QVERIFY(db.ok());
    QList<ImportItem> items = paper(5);
    // On the server in another bank: question 2 as stored, and a text that only a pattern
    // would match ("_" and "%" are themselves).
    StoredQuestion existing;
    existing.mantype = QStringLiteral("别的题库");
    existing.question = QStringLiteral("第2题：A‘甲‘还是乙？");
    existing.answer = QStringLiteral("B");
    existing.qtype = QStringLiteral("单选题");
    QVERIFY(insertRow(*db.server, QStringLiteral("timu"), questionFields(existing)).ok());
    existing.question = QStringLiteral("第_题：A‘甲‘还是乙？%");
    QVERIFY(insertRow(*db.server, QStringLiteral("timu"), questionFields(existing)).ok());
    items[3].question = items[0].question; // the same question twice in one import
    items[4].ticked = false;

    const ImportReport report = importQuestions(items, request(), context(db.settings));
    QCOMPARE(fates(report),
        QList<ImportFate>({ ImportFate::Imported, ImportFate::OnServer, ImportFate::Imported,
            ImportFate::Repeated, ImportFate::NotTicked, ImportFate::Imported }));
    QCOMPARE(rows(*db.server).size(), 2 + 3);
    // Skipped questions use no number.
    QCOMPARE(report.lines[2].id2, 9);
}

void BatchImportTest::failOneLocalBatch(
    Connection &server, Connection &local, const Settings &settings)
{
    // The local database refuses question 6, so the second batch (5–8) fails as a whole.
    QVERIFY(execute(local,
        QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON timu WHEN NEW.QUESTION LIKE '第6题%' "
            "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"))
                .ok());
    const ImportReport report = importQuestions(paper(10), request(), context(settings));
    QCOMPARE(report.failure, QString());
    QList<ImportFate> expected(11, ImportFate::Imported);
    for (int i = 4; i < 8; ++i)
        expected[i] = ImportFate::Failed;
    QCOMPARE(fates(report), expected);
    QVERIFY(report.lines[5].reason.contains(QStringLiteral("disk I/O error")));
    QVERIFY(report.lines[5].reason.contains(QStringLiteral("已撤回")));
    checkPairs(server, local, 7);
    // The numbers of the failed batch go to the next one: no gap in the bank.
    QCOMPARE(report.lines[8].id2, 12);
    QVERIFY(execute(local, QStringLiteral("DROP TRIGGER refuse")).ok());
}

void BatchImportTest::localFailureWithdrawsTheBatchOnly()
{
    Databases db = onSqlite();
    QVERIFY(db.ok());
    failOneLocalBatch(*db.server, *db.local, db.settings);
}

void BatchImportTest::localFailureWithdrawsTheBatchOnlyOnPostgres()
{
    QUELVO_REQUIRE_POSTGRES(m_pg);
    Databases db = onEmptiedPostgres();
    QVERIFY(db.ok());
    failOneLocalBatch(*db.server, *db.local, db.settings);
    QVERIFY(execute(*db.server, QStringLiteral("DELETE FROM timu")).ok());
}

void BatchImportTest::cancelStopsBetweenBatches()
{
    Databases db = onSqlite();
    QVERIFY(db.ok());
    const ImportReport report = importQuestions(
        paper(10), request(), context(db.settings, [](int done, int) { return done < 8; }));
    QVERIFY(report.cancelled);
    QCOMPARE(report.count(ImportFate::Imported), 8);
    QCOMPARE(report.count(ImportFate::Cancelled), 3);
    checkPairs(*db.server, *db.local, 8);
    QVERIFY(importReportText(paper(10), report).contains(QStringLiteral("取消")));
}

void BatchImportTest::serverFailureBeforeTheFirstBatchWritesNothing_data()
{
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<QString>("said");
    QTest::newRow("no server") << QString() << QStringLiteral("连接【服务器】出错");
    QTest::newRow("duplicate check refused")
        << QStringLiteral("DROP TABLE timu") << QStringLiteral("查重时【服务器】出错");
    QTest::newRow("bank look-up refused")
        << QStringLiteral("DROP TABLE alltype") << QStringLiteral("在【服务器】查找题库出错");
}

void BatchImportTest::serverFailureBeforeTheFirstBatchWritesNothing()
{
    QFETCH(QString, breakage);
    QFETCH(QString, said);
    Settings settings = m_home->settings();
    settings.websiteUrl = kRefusingWebsite;
    Result<Connection> local = m_home->openLocal();
    QVERIFY(local.ok());
    if (!breakage.isEmpty()) {
        Databases db = onSqlite();
        QVERIFY(db.ok());
        QVERIFY(execute(*db.server, breakage).ok());
    }
    const ImportReport report = importQuestions(paper(3), request(), context(settings));
    QCOMPARE(report.count(ImportFate::Failed), 4);
    QVERIFY2(report.failure.contains(said), qPrintable(report.failure));
    QVERIFY(report.failure.endsWith(QStringLiteral("没有导入任何题目")));
    QCOMPARE(localRows(*local).size(), 0);
}

// The server refuses the second batch: the import stops there, the first batch stays in both
// databases, and the numbers the refused batch took are free again.
void BatchImportTest::serverRefusingABatchStopsThere()
{
    Databases db = onSqlite();
    QVERIFY(db.ok());
    QVERIFY(execute(*db.server,
        QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON timu WHEN NEW.QUESTION LIKE '第6题%' "
            "BEGIN SELECT RAISE(ABORT, 'disk full'); END"))
                .ok());
    const ImportReport report = importQuestions(paper(10), request(), context(db.settings));
    QList<ImportFate> expected(11, ImportFate::Cancelled);
    for (int i = 0; i < 4; ++i)
        expected[i] = ImportFate::Imported;
    for (int i = 4; i < 8; ++i)
        expected[i] = ImportFate::Failed;
    QCOMPARE(fates(report), expected);
    QVERIFY(report.failure.contains(QStringLiteral("写入【服务器】出错")));
    QVERIFY(report.failure.contains(QStringLiteral("disk full")));
    checkPairs(*db.server, *db.local, 4);
    QCOMPARE(report.lastNumbers.value(QStringLiteral("单选题")), 11);
}

void BatchImportTest::localOnlySessionChecksTheLocalDatabase()
{
    Settings settings = m_home->settings();
    Result<Connection> local = m_home->openLocal();
    QVERIFY(local.ok() && addBank(*local));
    m_run.localOnly = true;
    QCOMPARE(
        importQuestions(paper(3), request(), context(settings)).count(ImportFate::Imported), 4);
    const ImportReport again = importQuestions(paper(3), request(), context(settings));
    QCOMPARE(again.count(ImportFate::OnServer), 4);
    const QList<Row> stored = localRows(*local);
    QCOMPARE(stored.size(), 4);
    QVERIFY(stored[0].isNull("sid"));
}

void BatchImportTest::missingBankWritesNothing_data()
{
    QTest::addColumn<bool>("localOnly");
    QTest::newRow("server") << false;
    QTest::newRow("local-only session") << true;
}

// A bank without its alltype row would be in no bank list, count or sync: nothing is written
// and the window is told, so that it can offer 创建.
void BatchImportTest::missingBankWritesNothing()
{
    QFETCH(bool, localOnly);
    Databases db = onSqlite();
    QVERIFY(db.ok());
    // Only the other side knows the bank: the local database, or the server.
    QVERIFY(
        execute(localOnly ? *db.local : *db.server, QStringLiteral("DELETE FROM alltype")).ok());
    QVERIFY(addBank(localOnly ? *db.server : *db.local));
    m_run.localOnly = localOnly;
    const ImportReport report = importQuestions(paper(3), request(), context(db.settings));
    QVERIFY(report.bankMissing);
    QCOMPARE(report.count(ImportFate::Cancelled), 4);
    QVERIFY(report.failure.contains(QStringLiteral("还没有创建")));
    QCOMPARE(countOf(*db.server, QStringLiteral("timu")), 0);
    QCOMPARE(countOf(*db.local, QStringLiteral("timu")), 0);
}

void BatchImportTest::questionWithoutAnswerIsStoredEmptyAndFoundAgain()
{
    Databases db = onSqlite();
    QVERIFY(db.ok());
    QList<ImportItem> items;
    for (const PaperQuestion &question : readPaper(textDocument(
             QStringLiteral("一、单项选择题\n1. 甲题？\nA. 是\nB. 否\n2. 乙题？\nA. 是\nB. 否\n"))))
        items << ImportItem { question, true };
    QCOMPARE(items.size(), 2);
    QVERIFY(items[0].question.answer.isEmpty());
    // An earlier import stored question 2 with a NULL answer.
    QVERIFY(execute(*db.server,
        QStringLiteral(
            "INSERT INTO timu (mantype, QUESTION, answer) VALUES ('旧题库', '乙题？', NULL)"))
                .ok());

    const ImportReport report = importQuestions(items, request(), context(db.settings));
    QCOMPARE(fates(report), QList<ImportFate>({ ImportFate::Imported, ImportFate::OnServer }));
    for (Connection *side : { &*db.server, &*db.local }) {
        const Result<QList<Row>> stored
            = selectRows(*side, QStringLiteral("SELECT answer FROM timu WHERE QUESTION = ?"),
                { QStringLiteral("甲题？") });
        QVERIFY(stored.ok() && stored->size() == 1);
        QVERIFY(!stored->first().isNull("answer"));
        QCOMPARE(stored->first().text("answer"), QString());
    }
    // Read and imported again: no second copy.
    const ImportReport again = importQuestions(items, request(), context(db.settings));
    QCOMPARE(again.count(ImportFate::OnServer), 2);
    QCOMPARE(countOf(*db.server, QStringLiteral("timu")), 2);
}

void BatchImportTest::reportListsEveryQuestion()
{
    QList<ImportItem> items = paper(2);
    ImportReport report;
    report.bank = kBank;
    report.lines = { { 0, ImportFate::Imported, 8, 41, {} }, { 1, ImportFate::OnServer, 0, 0, {} },
        { 2, ImportFate::Failed, 0, 0, QStringLiteral("写入【本地库】出错") } };
    const QString text = importReportText(items, report);
    QVERIFY(text.startsWith(QStringLiteral(
        "批量导入到题库【期末_卷%】：导入 1 道，跳过 1 道，失败 1 道，未导入 0 道。\r\n")));
    QVERIFY(text.contains(QStringLiteral(
        "第1题（第2–5行，单选题）第1题：A.'甲'还是乙？：已导入，序号 8（服务器编号 41）\r\n")));
    QVERIFY(text.contains(
        QStringLiteral("第2题（第6–9行，单选题）第2题：A.'甲'还是乙？：跳过：已有这道题")));
    QVERIFY(text.contains(
        QStringLiteral("第3题（第11–12行，判断题）地球是圆的。：失败：写入【本地库】出错")));
}

QTEST_GUILESS_MAIN(BatchImportTest)
#include "tst_batch_import.moc"
