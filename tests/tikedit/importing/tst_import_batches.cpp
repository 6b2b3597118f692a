#include "authoring/question_rows.h"
#include "data/query.h"
#include "importing/batch_import.h"
#include "importing/import_batches.h"
#include "importing/paper_file.h"
#include "importing/paper_reader.h"
#include "signin/run_variables.h"
#include "sqlite_home_fixture.h"
#include "test_files.h"

#include <QTest>

namespace {

const QString kServer = QStringLiteral("127.0.0.1,1433");
const QString kBank = QStringLiteral("期末_卷%");

StoredQuestion question(int n)
{
    StoredQuestion q;
    q.mantype = kBank;
    q.question = QStringLiteral("第%1题：'甲'还是乙？").arg(n);
    q.answer = QStringLiteral("B");
    q.qtype = QStringLiteral("单选题");
    q.nandu = QStringLiteral("普通");
    q.why0 = QStringLiteral("--");
    q.options = { QStringLiteral("甲"), QStringLiteral("乙"), {}, {}, {}, {} };
    q.adder = QStringLiteral("演示编辑");
    q.id2 = n;
    if (n % 2)
        q.pictures[0] = jpegBytes(8, 8, Qt::red);
    return q;
}

// Counts by bank and type, as the statistics see them.
QList<Row> counts(Connection &db)
{
    const Result<QList<Row>> rows = selectRows(db,
        QStringLiteral("SELECT mantype, Qtype, COUNT(*) AS n FROM timu GROUP BY mantype, Qtype "
                       "ORDER BY mantype, Qtype"));
    return rows ? *rows : QList<Row>();
}

QStringList countTexts(Connection &db)
{
    QStringList texts;
    for (const Row &row : counts(db))
        texts << QStringLiteral("%1/%2/%3")
                     .arg(row.text(QStringLiteral("mantype")), row.text(QStringLiteral("Qtype")))
                     .arg(row.integer(QStringLiteral("n")));
    return texts;
}

} // namespace

class ImportBatchesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void takingBackABatchRestoresTheCounts();
    void editedRowsStayAndRowsGoneAreNamed();
    void aServerFailingHalfWaySaysWhatEachSideHoldsAndARerunFinishes();
    void aLocalOnlyBatchNeedsNoServer();
    void anImportIsRecordedAsOneBatchAndTakenBack();

private:
    // Writes n questions as an import does, records them as one batch and returns its id.
    qint64 importQuestions(int n, bool withServer = true);

    std::unique_ptr<SqliteHome> m_home;
    std::optional<Connection> m_local;
    std::optional<Connection> m_server;
    QList<std::pair<qint64, std::optional<qint64>>> m_pairs;
};

void ImportBatchesTest::init()
{
    m_home = std::make_unique<SqliteHome>();
    Result<Connection> local = m_home->openLocal();
    Result<Connection> server = m_home->createServer(kServer);
    QVERIFY(local && server);
    m_local.emplace(std::move(*local));
    m_server.emplace(std::move(*server));
    m_pairs.clear();
    // What was there before the import stays.
    StoredQuestion before = question(100);
    before.mantype = QStringLiteral("另一个题库");
    const Result<std::optional<qint64>> serverId = insertUnlessDuplicate(*m_server, before);
    QVERIFY(serverId && *serverId);
    QVERIFY(insertLocalQuestion(*m_local, before, **serverId));
}

void ImportBatchesTest::cleanup()
{
    m_local.reset();
    m_server.reset();
    m_home.reset();
}

qint64 ImportBatchesTest::importQuestions(int n, bool withServer)
{
    m_pairs.clear();
    for (int i = 1; i <= n; ++i) {
        std::optional<qint64> serverId;
        if (withServer) {
            const Result<std::optional<qint64>> inserted
                = insertUnlessDuplicate(*m_server, question(i));
            if (!inserted || !*inserted)
                return 0;
            serverId = **inserted;
        }
        const Result<qint64> localId = insertLocalQuestion(*m_local, question(i), serverId);
        if (!localId)
            return 0;
        m_pairs.append({ *localId, serverId });
    }
    ImportBatch batch;
    batch.time = QDateTime::currentDateTime();
    batch.bank = kBank;
    batch.user = QStringLiteral("演示编辑");
    batch.file = QStringLiteral("期末卷.docx");
    batch.server = withServer ? kServer : QString();
    const Result<qint64> id = recordImportBatch(*m_local, batch, m_pairs);
    return id ? *id : 0;
}

void ImportBatchesTest::takingBackABatchRestoresTheCounts()
{
    const QStringList serverBefore = countTexts(*m_server);
    const QStringList localBefore = countTexts(*m_local);
    const qint64 batch = importQuestions(6);
    QVERIFY(batch > 0);

    const Result<QList<ImportBatch>> batches = importBatches(*m_local);
    QVERIFY(batches);
    QCOMPARE(batches->size(), 1);
    QCOMPARE(batches->first().questions, 6);
    QCOMPARE(batches->first().file, QStringLiteral("期末卷.docx"));
    QCOMPARE(batches->first().server, kServer);

    const Result<UndoPlan> plan = planUndo(*m_local, &*m_server, batch);
    QVERIFY(plan);
    QCOMPARE(undoPreviewText(*plan),
        QStringLiteral("将删除：【服务器】6道、【本地库】6道；0道导入后被改过，保留"));
    const UndoReport report = undoImportBatch(*m_local, &*m_server, *plan);
    QVERIFY2(report.failure.isEmpty(), qPrintable(report.failure));
    QCOMPARE(countTexts(*m_server), serverBefore);
    QCOMPARE(countTexts(*m_local), localBefore);
    const Result<QList<ImportBatch>> after = importBatches(*m_local);
    QVERIFY(after && after->isEmpty());
}

void ImportBatchesTest::editedRowsStayAndRowsGoneAreNamed()
{
    const qint64 batch = importQuestions(4);
    QVERIFY(batch > 0);
    // An editor corrects question 2 after the import; someone deletes question 3 on the server.
    QVERIFY(updateRows(*m_local, QStringLiteral("timu"),
        { { QStringLiteral("SB"), QStringLiteral("乙（改）") } }, QStringLiteral("id = ?"),
        { m_pairs[1].first }));
    QVERIFY(execute(
        *m_server, QStringLiteral("DELETE FROM timu WHERE id = ?"), { *m_pairs[2].second }));

    const Result<UndoPlan> plan = planUndo(*m_local, &*m_server, batch);
    QVERIFY(plan);
    const QString preview = undoPreviewText(*plan);
    QVERIFY2(preview.startsWith(
                 QStringLiteral("将删除：【服务器】2道、【本地库】3道；1道导入后被改过，保留")),
        qPrintable(preview));
    QVERIFY2(preview.contains(QStringLiteral("第2题")), qPrintable(preview));
    QVERIFY2(preview.contains(QStringLiteral("第3题"))
            && preview.contains(QStringLiteral("服务器上已经没有了")),
        qPrintable(preview));

    const UndoReport report = undoImportBatch(*m_local, &*m_server, *plan);
    QVERIFY2(report.failure.isEmpty(), qPrintable(report.failure));
    // The corrected question stays on both sides, nothing else of the batch does.
    const Result<QList<Row>> left
        = selectRows(*m_local, QStringLiteral("SELECT id FROM timu WHERE mantype = ?"), { kBank });
    QVERIFY(left);
    QCOMPARE(left->size(), 1);
    QCOMPARE(left->first().integer(QStringLiteral("id")), m_pairs[1].first);
    const Result<QVariant> onServer = selectValue(
        *m_server, QStringLiteral("SELECT COUNT(*) FROM timu WHERE mantype = ?"), { kBank });
    QVERIFY(onServer);
    QCOMPARE(onServer->toInt(), 1);
    // The kept row stays in the batch, so it can still be taken back once it is as imported.
    const Result<QList<ImportBatch>> batches = importBatches(*m_local);
    QVERIFY(batches);
    QCOMPARE(batches->size(), 1);
    QCOMPARE(batches->first().questions, 1);
}

void ImportBatchesTest::aServerFailingHalfWaySaysWhatEachSideHoldsAndARerunFinishes()
{
    const QStringList serverBefore = countTexts(*m_server);
    const QStringList localBefore = countTexts(*m_local);
    const qint64 batch = importQuestions(5);
    QVERIFY(batch > 0);
    // The server refuses to delete the third question: the second set of two fails.
    QVERIFY(execute(*m_server,
        QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON timu WHEN old.id = %1 "
                       "BEGIN SELECT RAISE(ABORT, 'locked by another session'); END")
            .arg(*m_pairs[2].second)));

    Result<UndoPlan> plan = planUndo(*m_local, &*m_server, batch);
    QVERIFY(plan);
    const UndoReport stopped = undoImportBatch(*m_local, &*m_server, *plan, {}, 2);
    QVERIFY(!stopped.failure.isEmpty());
    const QString message = undoReportText(*plan, stopped);
    QVERIFY2(message.contains(QStringLiteral("【服务器】还有这批的3道、【本地库】还有这批的3道")),
        qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("locked by another session")), qPrintable(message));

    QVERIFY(execute(*m_server, QStringLiteral("DROP TRIGGER refuse")));
    plan = planUndo(*m_local, &*m_server, batch);
    QVERIFY(plan);
    QCOMPARE(plan->serverDeletes.size(), 3);
    const UndoReport finished = undoImportBatch(*m_local, &*m_server, *plan, {}, 2);
    QVERIFY2(finished.failure.isEmpty(), qPrintable(finished.failure));
    QCOMPARE(countTexts(*m_server), serverBefore);
    QCOMPARE(countTexts(*m_local), localBefore);
}

void ImportBatchesTest::aLocalOnlyBatchNeedsNoServer()
{
    const QStringList localBefore = countTexts(*m_local);
    const qint64 batch = importQuestions(3, false);
    QVERIFY(batch > 0);
    const Result<UndoPlan> plan = planUndo(*m_local, nullptr, batch);
    QVERIFY(plan);
    QCOMPARE(plan->localDeletes.size(), 3);
    QVERIFY(undoImportBatch(*m_local, nullptr, *plan).failure.isEmpty());
    QCOMPARE(countTexts(*m_local), localBefore);

    // A batch that went to a server is never taken back on a guess without it.
    const qint64 withServer = importQuestions(1);
    QVERIFY(withServer > 0);
    const Result<UndoPlan> refused = planUndo(*m_local, nullptr, withServer);
    QVERIFY(!refused);
    QVERIFY2(refused.error().message.contains(QStringLiteral("服务器")),
        qPrintable(refused.error().message));
}

void ImportBatchesTest::anImportIsRecordedAsOneBatchAndTakenBack()
{
    QVERIFY(
        insertRow(*m_server, QStringLiteral("alltype"), { { QStringLiteral("mantype"), kBank } }));
    const QStringList serverBefore = countTexts(*m_server);
    const QStringList localBefore = countTexts(*m_local);
    QList<ImportItem> items;
    for (const PaperQuestion &paper : readPaper(textDocument(QStringLiteral(
             "一、单项选择题\n1. 甲还是乙？\nA. 甲\nB. 乙\n答案：B\n"
             "2. 丙还是丁？\nA. 丙\nB. 丁\n答案：A\n三、判断题\n3. 地球是圆的。\n答案：√\n"))))
        items << ImportItem { paper, true };
    QCOMPARE(items.size(), 3);
    Settings settings = m_home->settings();
    settings.websiteUrl = QStringLiteral("http://127.0.0.1:9");
    RunVariables run;
    run.username = QStringLiteral("张老师");
    ImportRequest request;
    request.bank = kBank;
    request.adder = QStringLiteral("张老师");
    request.source = QStringLiteral("期中卷.txt");
    const ImportReport report
        = ::importQuestions(items, request, ImportContext { settings, run, kServer, nullptr, {} });
    QCOMPARE(report.count(ImportFate::Imported), 3);
    QVERIFY2(importReportText(items, report).contains(QStringLiteral("这批导入已记下")),
        qPrintable(importReportText(items, report)));

    const Result<QList<ImportBatch>> batches = importBatches(*m_local);
    QVERIFY(batches);
    QCOMPARE(batches->size(), 1);
    const ImportBatch &batch = batches->first();
    QCOMPARE(batch.questions, 3);
    QCOMPARE(batch.file, QStringLiteral("期中卷.txt"));
    QCOMPARE(batch.user, QStringLiteral("张老师"));
    QCOMPARE(batch.server, kServer);

    const Result<UndoPlan> plan = planUndo(*m_local, &*m_server, batch.id);
    QVERIFY(plan);
    QVERIFY(undoImportBatch(*m_local, &*m_server, *plan).failure.isEmpty());
    QCOMPARE(countTexts(*m_server), serverBefore);
    QCOMPARE(countTexts(*m_local), localBefore);
}

QTEST_GUILESS_MAIN(ImportBatchesTest)
#include "tst_import_batches.moc"
