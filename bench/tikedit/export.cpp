// Exports a 20,000-question bank with 2,000 pictures from PostgreSQL through latency-proxy
// (10 ms each way, a 20 ms round trip) to .docx, and takes back a 1,000-question import batch
// over the same link. Beside each it prints its anchor from the same run: one statement
// streaming the same rows through the same link (export), and one DELETE per database of the
// same ids (undo). The export's peak memory is printed beside the bank's size on the wire, to
// show that a page, not the bank, is held.
//
// Needs the QUELVO_PG_* variables of scripts/pg-start and python3; the proxy is taken from
// LATENCY_PROXY or ../shared/tools/latency-proxy beside the source tree.

#include "data/query.h"
#include "data/row_batches.h"
#include "exporting/bank_export.h"
#include "exporting/exported_question.h"
#include "importing/import_batches.h"
#include "latency_link.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

using namespace latency_link;

constexpr int kBankSize = 20000;
constexpr int kPictureEvery = 10;
constexpr int kBatchSize = 1000;

const QString kBank = QStringLiteral("基准导出题库");
const QString kBatchBank = QStringLiteral("基准撤销题库");

QByteArray picture()
{
    QImage image(320, 200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

bool fillBank(Connection &db, const QString &bank, int count, const QByteArray &jpeg)
{
    const Result<int> rows = execute(db,
        QStringLiteral(
            "INSERT INTO timu (mantype, Qtype, answer, why0, id2, QUESTION, SA, SB, SC, SD, QJPG) "
            "SELECT ?, (ARRAY['单选题','多选题','判断题','填空题','应用题'])[1 + i % 5], "
            "(ARRAY['B','AC','A','任意','任意'])[1 + i % 5], '参考条款：第' || i || '条', i % 97, "
            "'第' || i || '题：下列关于电路的说法，哪一项是正确的？', '电阻', '电容', '电感', "
            "'以上都对', CASE WHEN i % ? = 0 THEN CAST(? AS bytea) ELSE NULL END "
            "FROM generate_series(1, ?) AS i"),
        { bank, kPictureEvery, jpeg, count });
    return rows.ok() && *rows == count;
}

// The process's peak resident memory in MB, as the kernel counts it (Linux).
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

// A local database with the batch's twins of the server rows, and the batch recorded.
std::optional<qint64> prepareBatch(Connection &server, Connection &local)
{
    const Result<QList<Row>> rows = selectRows(server,
        QStringLiteral("SELECT id, mantype, Qtype, answer, why0, id2, QUESTION, SA, SB, SC, SD, "
                       "QJPG FROM timu WHERE mantype = ? ORDER BY id"),
        { kBatchBank });
    if (!rows)
        return std::nullopt;
    const QStringList columns = { QStringLiteral("mantype"), QStringLiteral("Qtype"),
        QStringLiteral("answer"), QStringLiteral("why0"), QStringLiteral("id2"),
        QStringLiteral("QUESTION"), QStringLiteral("SA"), QStringLiteral("SB"),
        QStringLiteral("SC"), QStringLiteral("SD"), QStringLiteral("QJPG"), QStringLiteral("sid") };
    QList<QVariantList> values;
    QList<qint64> serverIds;
    for (const Row &row : *rows) {
        QVariantList value;
        for (const QString &column : columns.mid(0, columns.size() - 1))
            value << row.value(column);
        value << QString::number(row.integer(QStringLiteral("id")));
        values << value;
        serverIds << row.integer(QStringLiteral("id"));
    }
    const Result<QList<qint64>> localIds = insertRowBatchesReturningIds(
        local, QStringLiteral("timu"), columns, values, { QStringLiteral("sid") });
    if (!localIds)
        return std::nullopt;
    QList<std::pair<qint64, std::optional<qint64>>> pairs;
    for (qsizetype i = 0; i < serverIds.size(); ++i)
        pairs.append({ (*localIds)[i], serverIds[i] });
    ImportBatch batch;
    batch.time = QDateTime::currentDateTime();
    batch.bank = kBatchBank;
    batch.user = QStringLiteral("基准");
    batch.file = QStringLiteral("基准.docx");
    batch.server = QStringLiteral("基准服务器");
    const Result<qint64> id = recordImportBatch(local, batch, pairs);
    return id ? std::optional<qint64>(*id) : std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::optional<Setup> setup = setupFromEnvironment();
    if (!setup)
        return 2;
    ScratchDatabases databases(*setup, QStringLiteral("quelvo_bench_export"));
    const QString database = databases.create();
    if (database.isEmpty())
        return 1;
    Result<Connection> direct = openPg(database, setup->pgAddress);
    const QByteArray jpeg = picture();
    if (!direct || !fillBank(*direct, kBank, kBankSize, jpeg)
        || !fillBank(*direct, kBatchBank, kBatchSize, jpeg)
        || !execute(*direct, QStringLiteral("ANALYZE timu"))) {
        QTextStream(stderr) << "the benchmark data could not be written" << Qt::endl;
        return 1;
    }
    QTemporaryDir folder;
    const QString docx = folder.filePath(QStringLiteral("bank.docx"));
    const double memoryBefore = peakMegabytes();

    const Measured exported = overTheLink(*setup, [&](const QString &address) {
        Result<Connection> server = openPg(database, address);
        if (!server)
            return false;
        const Result<ExportOutcome> outcome
            = exportQuestions(*server, kBank, {}, ExportFormat::Docx, docx);
        if (!outcome)
            QTextStream(stderr) << outcome.error().message << Qt::endl;
        return outcome && outcome->written == kBankSize;
    });
    const double memoryAfter = peakMegabytes();
    qint64 wireBytes = 0;
    const Measured bulk = overTheLink(*setup, [&](const QString &address) {
        Result<Connection> server = openPg(database, address);
        return server
            && forEachRow(*server,
                QStringLiteral("SELECT %1 FROM timu WHERE mantype = ? ORDER BY id")
                    .arg(exportedColumns()),
                { kBank }, [&wireBytes](const Row &row) {
                    for (int i = 0; i < row.count(); ++i)
                        wireBytes += row.value(i).toByteArray().size();
                    return true;
                }).ok();
    });

    Result<Connection> local = Connection::open(
        QStringLiteral("sqlite:") + folder.filePath(QStringLiteral("local.sqlite")),
        OpenOptions { 2, true, 0 });
    const bool localReady = local && applySchema(*local);
    const std::optional<qint64> batch
        = localReady ? prepareBatch(*direct, *local) : std::optional<qint64>();
    if (!batch) {
        QTextStream(stderr) << "the import batch could not be prepared" << Qt::endl;
        return 1;
    }
    QString undoFailure;
    const Measured undone = overTheLink(*setup, [&](const QString &address) {
        Result<Connection> server = openPg(database, address);
        if (!server)
            return false;
        const Result<UndoPlan> plan = planUndo(*local, &*server, *batch);
        if (!plan) {
            undoFailure = plan.error().message;
            return false;
        }
        if (!plan->kept.isEmpty())
            undoFailure = QStringLiteral("%1 rows differ, e.g. %2")
                              .arg(plan->kept.size())
                              .arg(plan->kept.first());
        const UndoReport report = undoImportBatch(*local, &*server, *plan);
        undoFailure += report.failure;
        return report.failure.isEmpty() && report.serverDeleted == kBatchSize;
    });
    if (!fillBank(*direct, kBatchBank, kBatchSize, jpeg)) {
        QTextStream(stderr) << "the anchor's rows could not be written" << Qt::endl;
        return 1;
    }
    const Measured oneDelete = overTheLink(*setup, [&](const QString &address) {
        Result<Connection> server = openPg(database, address);
        return server
            && execute(
                *server, QStringLiteral("DELETE FROM timu WHERE mantype = ?"), { kBatchBank })
                   .ok();
    });

    if (!exported.ok || !bulk.ok || !undone.ok || !oneDelete.ok) {
        QTextStream(stderr) << "a measurement failed:" << (exported.ok ? "" : " export")
                            << (bulk.ok ? "" : " bulk read") << (undone.ok ? "" : " undo")
                            << (oneDelete.ok ? "" : " delete") << " " << undoFailure << Qt::endl;
        return 1;
    }
    out() << "bank: " << kBankSize << " questions, " << kBankSize / kPictureEvery
          << " pictures, round trip " << 2 * kDelayMs << " ms" << Qt::endl;
    out() << "export s: " << exported.seconds << " bulk read s: " << bulk.seconds << Qt::endl;
    out() << "export round trips: " << exported.roundTrips
          << " bulk read round trips: " << bulk.roundTrips << Qt::endl;
    out() << "export peak memory growth MB: " << (memoryAfter - memoryBefore)
          << " bank on the wire MB: " << wireBytes / 1048576.0
          << " docx MB: " << QFileInfo(docx).size() / 1048576.0 << Qt::endl;
    out() << "undo batch s: " << undone.seconds << " one delete s: " << oneDelete.seconds << " ("
          << kBatchSize << " questions)" << Qt::endl;
    out() << "undo batch round trips: " << undone.roundTrips
          << " one delete round trips: " << oneDelete.roundTrips << Qt::endl;
    return 0;
}
