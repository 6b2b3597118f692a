#include "authoring/question_rows.h"
#include "data/query.h"
#include "exporting/bank_export.h"
#include "importing/batch_import.h"
#include "importing/docx_reader.h"
#include "importing/import_batches.h"
#include "importing/paper_reader.h"
#include "signin/run_variables.h"
#include "sqlite_home_fixture.h"
#include "test_files.h"

#include <QTest>

namespace {

const QString kServer = QStringLiteral("127.0.0.1,25159");
const QString kBank = QStringLiteral("初中物理");
const QString kCopy = QStringLiteral("初中物理（校对）");

QStringList counts(Connection &db)
{
    const Result<QList<Row>> rows = selectRows(db,
        QStringLiteral("SELECT mantype, Qtype, COUNT(*) AS n FROM timu GROUP BY mantype, Qtype "
                       "ORDER BY mantype, Qtype"));
    QStringList texts;
    for (const Row &row : rows ? *rows : QList<Row>())
        texts << QStringLiteral("%1/%2/%3")
                     .arg(row.text(QStringLiteral("mantype")), row.text(QStringLiteral("Qtype")))
                     .arg(row.integer(QStringLiteral("n")));
    return texts;
}

} // namespace

// What an editor does with a bank: export it to Word, import that file into a new bank, find
// the import wrong and take it back.
class ExportRoundTripTest : public QObject
{
    Q_OBJECT

private slots:
    void exportImportAndTakeBack();
};

void ExportRoundTripTest::exportImportAndTakeBack()
{
    SqliteHome home;
    Result<Connection> server = home.createServer(kServer);
    Result<Connection> local = home.openLocal();
    QVERIFY(server && local);
    for (const QString &bank : { kBank, kCopy })
        QVERIFY(
            insertRow(*server, QStringLiteral("alltype"), { { QStringLiteral("mantype"), bank } }));
    for (int i = 1; i <= 4; ++i) {
        StoredQuestion q;
        q.mantype = kBank;
        q.qtype = i % 2 ? QStringLiteral("单选题") : QStringLiteral("判断题");
        q.question = QStringLiteral("第%1题：光是电磁波吗？").arg(i);
        q.options = i % 2 ? std::array<QString, 6> { QStringLiteral("是"), QStringLiteral("不是"),
            {}, {}, {}, {} }
                          : std::array<QString, 6> { QStringLiteral("正确"), QStringLiteral("错误"),
                                {}, {}, {}, {} };
        q.answer = QStringLiteral("A");
        q.nandu = QStringLiteral("普通");
        q.why0 = QStringLiteral("--");
        q.adder = QStringLiteral("演示编辑");
        if (i == 1)
            q.pictures[0] = jpegBytes(12, 12, Qt::blue);
        const Result<std::optional<qint64>> id = insertUnlessDuplicate(*server, q);
        QVERIFY(id && *id);
        QVERIFY(insertLocalQuestion(*local, q, **id));
    }
    const QStringList serverBefore = counts(*server);
    const QStringList localBefore = counts(*local);

    const QString file = home.filePath(QStringLiteral("初中物理.docx"));
    const Result<ExportOutcome> exported
        = exportQuestions(*server, kBank, {}, ExportFormat::Docx, file);
    QVERIFY(exported);
    QCOMPARE(exported->written, 4);

    const Result<PaperDocument> document = readDocx(fileBytes(file));
    QVERIFY(document);
    QList<ImportItem> items;
    for (const PaperQuestion &question : readPaper(*document))
        items << ImportItem { question, true };
    QCOMPARE(items.size(), 4);
    // The same questions cannot go to the server twice: the copy changes their texts a little,
    // as a proofreader would.
    for (ImportItem &item : items)
        item.question.timu += QStringLiteral("（校）");
    Settings settings = home.settings();
    settings.websiteUrl = QStringLiteral("http://127.0.0.1:9");
    RunVariables run;
    run.username = QStringLiteral("演示编辑");
    ImportRequest request;
    request.bank = kCopy;
    request.adder = run.username;
    request.source = QStringLiteral("初中物理.docx");
    const ImportReport report
        = importQuestions(items, request, ImportContext { settings, run, kServer, nullptr, {} });
    QCOMPARE(report.count(ImportFate::Imported), 4);
    QVERIFY(counts(*server) != serverBefore);

    const Result<QList<ImportBatch>> batches = importBatches(*local);
    QVERIFY(batches && batches->size() == 1);
    const Result<UndoPlan> plan = planUndo(*local, &*server, batches->first().id);
    QVERIFY(plan);
    QCOMPARE(plan->serverDeletes.size(), 4);
    QVERIFY(undoImportBatch(*local, &*server, *plan).failure.isEmpty());
    QCOMPARE(counts(*server), serverBefore);
    QCOMPARE(counts(*local), localBefore);
}

QTEST_GUILESS_MAIN(ExportRoundTripTest)
#include "tst_export_round_trip.moc"
