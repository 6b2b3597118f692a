// Renumbers and deletes a 20,000-question bank (five types, mixed answers, a small picture in
// every row) on PostgreSQL through latency-proxy (10 ms each way, a 20 ms round trip), and
// prints for each command its time and round trips (the proxy's count of client chunks, the
// opening of the connection included), the limit (opening a connection and one hand-written
// statement doing the same work on the same data; for the delete one statement per table in
// one round trip), and the row-by-row way (every row fetched with its pictures, one statement
// per row) measured on 500 rows and scaled to the bank.
//
// Needs the QUELVO_PG_* variables of scripts/pg-start and python3; the proxy is taken from
// LATENCY_PROXY or ../shared/tools/latency-proxy beside the source tree.

#include "banks/bank_deletion.h"
#include "banks/renumbering.h"
#include "data/query.h"
#include "data/settings.h"
#include "latency_link.h"
#include "unattended.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <functional>

namespace {

using namespace latency_link;

constexpr int kBankSize = 20000;
constexpr int kSampleSize = 500;

const QString kRenumberBank = QStringLiteral("基准题库");
const QString kCommandDeleteBank = QStringLiteral("基准删除甲");
const QString kLimitDeleteBank = QStringLiteral("基准删除乙");
const QString kRowsDeleteBank = QStringLiteral("基准删除丙");
const QString kSampleDeleteBank = QStringLiteral("基准删除样本");

// count questions of one bank over the five types with the answers editors type, and ids that
// interleave with the other banks.
bool fillBank(Connection &db, const QString &bank, int count)
{
    const Result<int> rows = execute(db,
        QStringLiteral(
            "INSERT INTO timu (mantype, Qtype, answer, why0, id2, QUESTION, SA, SB, SC, SD, QJPG) "
            "SELECT ?, (ARRAY['单选题','多选题','判断题','填空题','应用题'])[1 + i % 5], "
            "(ARRAY['bda','A、C','CC','正确','B','任意','见解析','d'])[1 + (i * 7) % 8], "
            "CASE WHEN i % 3 = 0 THEN NULL ELSE '参考条款' END, i % 97, "
            "'第' || i || '题：下列关于电路的说法，哪一项是正确的？', '电阻', '电容', '电感', "
            "'以上都对', "
            "decode(repeat('ffd8', 512), 'hex') FROM generate_series(1, ?) AS i"),
        { bank, count });
    return rows.ok() && *rows == count;
}

// The hand-written statement a renumbering of PostgreSQL cannot beat.
const QString kLimitRenumber = QStringLiteral(
    "UPDATE timu SET id2 = n.seq, "
    "answer = CASE WHEN n.Qtype IN ('单选题','多选题','判断题') THEN "
    "(CASE WHEN strpos(upper(timu.answer), 'A') > 0 THEN 'A' ELSE '' END || "
    "CASE WHEN strpos(upper(timu.answer), 'B') > 0 THEN 'B' ELSE '' END || "
    "CASE WHEN strpos(upper(timu.answer), 'C') > 0 THEN 'C' ELSE '' END || "
    "CASE WHEN strpos(upper(timu.answer), 'D') > 0 THEN 'D' ELSE '' END || "
    "CASE WHEN strpos(upper(timu.answer), 'E') > 0 THEN 'E' ELSE '' END || "
    "CASE WHEN strpos(upper(timu.answer), 'F') > 0 THEN 'F' ELSE '' END) "
    "ELSE timu.answer END, why0 = COALESCE(timu.why0, '') || ' ' "
    "FROM (SELECT id, Qtype, row_number() OVER (PARTITION BY Qtype ORDER BY id) AS seq "
    "FROM timu WHERE mantype = ? AND Qtype IN ('单选题','多选题','判断题','填空题','应用题')) AS n "
    "WHERE timu.id = n.id");

// The row-by-row way on the first rows of a bank: every column fetched, pictures included,
// then one statement per row.
bool rowByRow(Connection &db, const QString &bank, bool renumber)
{
    const Result<QList<Row>> rows = selectRows(db,
        QStringLiteral("SELECT * FROM timu WHERE mantype = ? ORDER BY id LIMIT %1")
            .arg(kSampleSize),
        { bank });
    if (!rows)
        return false;
    int counter = 0;
    for (const Row &row : *rows) {
        const qint64 id = row.integer(QStringLiteral("id"));
        const Result<int> done = renumber
            ? execute(db,
                QStringLiteral("UPDATE timu SET id2 = ?, answer = ?, why0 = ? WHERE id = ?"),
                { ++counter, tidyAnswer(row.text(QStringLiteral("answer"))),
                    row.text(QStringLiteral("why0")) + QLatin1Char(' '), id })
            : execute(db, QStringLiteral("DELETE FROM timu WHERE id = ?"), { id });
        if (!done)
            return false;
    }
    return rows->size() == kSampleSize;
}

QString ms(double seconds)
{
    return QString::number(seconds * 1e3, 'f', 0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::optional<Setup> setup = setupFromEnvironment();
    if (!setup)
        return 2;
    ScratchDatabases databases(*setup, QStringLiteral("quelvo_bench"));
    const QString database = databases.create();
    if (database.isEmpty())
        return 1;
    Result<Connection> direct = openPg(database, setup->pgAddress);
    bool filled = direct.ok();
    for (const QString &bank :
        { kRenumberBank, kCommandDeleteBank, kLimitDeleteBank, kRowsDeleteBank })
        filled = filled && fillBank(*direct, bank, kBankSize)
            && insertRow(
                *direct, QStringLiteral("alltype"), { { QStringLiteral("mantype"), bank } });
    filled = filled && fillBank(*direct, kSampleDeleteBank, kSampleSize)
        && execute(*direct, QStringLiteral("ANALYZE timu")).ok();
    if (!filled) {
        QTextStream(stderr) << "the benchmark data could not be written" << Qt::endl;
        return 1;
    }
    QTemporaryDir home;
    Settings settings = loadSettings(home.path());
    useServerDatabase(settings, database);
    Unattended interaction(Interaction::Answer::Yes, false);
    const auto command = [&](const QString &bank, auto run) {
        return [&, bank, run](const QString &address) {
            const MaintenanceScope scope { settings, bank, address, MaintenanceWindow::AddQuestion,
                {} };
            return run(scope, interaction) == MaintenanceEnd::Done;
        };
    };
    const auto connected = [&](const std::function<bool(Connection &)> &work) {
        return [&, work](const QString &address) {
            Result<Connection> server = openPg(database, address);
            return server && work(*server);
        };
    };

    const Measured opening = overTheLink(*setup, connected([](Connection &) { return true; }));
    // The first renumbering brings the bank into the shape every later one finds.
    (void)renumberBankRows(*direct, kRenumberBank, RenumberMethod::SetBased);
    const Measured renumber = overTheLink(*setup, command(kRenumberBank, renumberQuestions));
    const Measured renumberLimit = overTheLink(*setup, connected([](Connection &db) {
        return execute(db, kLimitRenumber, { kRenumberBank }).ok();
    }));
    const Measured renumberRows = overTheLink(
        *setup, connected([](Connection &db) { return rowByRow(db, kRenumberBank, true); }));
    const Measured deletion
        = overTheLink(*setup, command(kCommandDeleteBank, deleteBankAndQuestions));
    // The delete alone, without the command's preview of what will go.
    const Measured deleteRowsOnly = overTheLink(*setup, connected([](Connection &db) {
        return deleteBankRows(db, kRowsDeleteBank, DeletionKind::BankAndQuestions).ok();
    }));
    // The anchor: one statement per table in one round trip.
    const Measured deleteLimit = overTheLink(*setup, connected([](Connection &db) {
        return selectRows(db,
            QStringLiteral("WITH q AS (DELETE FROM timu WHERE mantype = ? RETURNING 1), "
                           "b AS (DELETE FROM alltype WHERE mantype = ? RETURNING 1) "
                           "SELECT (SELECT count(*) FROM q), (SELECT count(*) FROM b)"),
            { kLimitDeleteBank, kLimitDeleteBank })
            .ok();
    }));
    const Measured deleteRows = overTheLink(
        *setup, connected([](Connection &db) { return rowByRow(db, kSampleDeleteBank, false); }));

    const double scale = double(kBankSize) / kSampleSize;
    out() << "bank: " << kBankSize << " questions, round trip " << 2 * kDelayMs
          << " ms; a limit is one connection opened plus one statement" << Qt::endl;
    out() << "opening a connection ms: " << ms(opening.seconds)
          << ", round trips: " << opening.roundTrips << Qt::endl;
    out() << "renumber limit round trips: " << renumberLimit.roundTrips << Qt::endl;
    out() << "renumber row by row ms (" << kSampleSize
          << " rows scaled): " << ms(renumberRows.seconds * scale) << Qt::endl;
    out() << "delete round trips: " << deletion.roundTrips
          << " (opening, the preview of what goes, the delete), the delete alone: "
          << deleteRowsOnly.roundTrips
          << ", limit (one statement per table in one round trip) round trips: "
          << deleteLimit.roundTrips << Qt::endl;
    out() << "delete row by row ms (" << kSampleSize
          << " rows scaled): " << ms(deleteRows.seconds * scale) << Qt::endl;
    out() << "renumber ms: " << ms(renumber.seconds) << Qt::endl;
    out() << "renumber round trips: " << renumber.roundTrips << Qt::endl;
    out() << "renumber limit ms: " << ms(renumberLimit.seconds) << Qt::endl;
    out() << "delete ms: " << ms(deletion.seconds) << Qt::endl;
    out() << "delete alone ms: " << ms(deleteRowsOnly.seconds) << Qt::endl;
    out() << "delete limit ms: " << ms(deleteLimit.seconds) << Qt::endl;
    return renumber.ok && renumberLimit.ok && renumberRows.ok && deletion.ok && deleteRowsOnly.ok
            && deleteLimit.ok && deleteRows.ok
        ? 0
        : 1;
}
