// Renumbers and deletes a 20,000-question bank (five types, mixed answers, a small picture in
// every row) on PostgreSQL through latency-proxy (10 ms each way, a 20 ms round trip), and
// prints for each command its time and round trips (the proxy's count of client chunks, the
// opening of the connection included), the limit (opening a connection and one hand-written
// statement doing the same work on the same data), and the row-by-row way (every row fetched
// with its pictures, one statement per row) measured on 500 rows and scaled to the bank.
//
// Needs the QUELVO_PG_* variables of scripts/pg-start and python3; the proxy is taken from
// LATENCY_PROXY or ../shared/tools/latency-proxy beside the source tree.

#include "banks/bank_deletion.h"
#include "banks/renumbering.h"
#include "data/database.h"
#include "data/query.h"
#include "data/schema.h"
#include "data/settings.h"
#include "interaction/interaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <csignal>
#include <functional>

namespace {

constexpr int kBankSize = 20000;
constexpr int kSampleSize = 500;
constexpr int kDelayMs = 10;

const QString kRenumberBank = QStringLiteral("基准题库");
const QString kCommandDeleteBank = QStringLiteral("基准删除甲");
const QString kLimitDeleteBank = QStringLiteral("基准删除乙");
const QString kSampleDeleteBank = QStringLiteral("基准删除样本");

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

QString pgTemplate(const QString &database)
{
    return QStringLiteral("odbc:DRIVER={PostgreSQL Unicode};SERVER={host};PORT={port};UID={uid};"
                          "PWD={pwd};DATABASE=%1;ByteaAsLongVarBinary=1;UseServerSidePrepare=0")
        .arg(database);
}

Result<Connection> openPg(const QString &database, const QString &address)
{
    return Connection::open(fillTemplate(
        pgTemplate(database), { {}, address, env("QUELVO_PG_USER"), env("QUELVO_PG_PASSWORD") }));
}

// Answers Yes to every question: the benchmark runs the commands as an administrator would.
class Unattended final : public Interaction
{
public:
    void inform(const QString &text, const QString &, Icon icon) override
    {
        if (icon == Icon::Warning)
            QTextStream(stderr) << text << Qt::endl;
    }
    bool confirm(const QString &, const QString &, Icon) override { return true; }
    bool askYesNo(const QString &, const QString &) override { return true; }
    Answer askYesNoCancel(const QString &, const QString &, Icon) override { return Answer::Yes; }
    void caption(const QString &) override { }
    void beep() override { }
    std::optional<QString> pickFile(
        FileMode, const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QColor> pickColour(const QColor &) override { return std::nullopt; }
    std::optional<QFont> pickFont(const QFont &) override { return std::nullopt; }
    bool openUrl(const QString &) override { return false; }
    bool startProgram(const QString &, const QStringList &) override { return false; }
};

int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// latency-proxy between the benchmark and PostgreSQL, one per measurement; stop() returns its
// count of client chunks.
class Proxy
{
public:
    Proxy(const QString &script, int targetPort)
    {
        m_port = freePort();
        m_process.start(QStringLiteral("python3"),
            { script, QString::number(m_port), QStringLiteral("127.0.0.1"),
                QString::number(targetPort), QString::number(kDelayMs) });
        m_started = m_process.waitForStarted(5000);
        for (int i = 0; m_started && i < 100; ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, quint16(m_port));
            if (socket.waitForConnected(100))
                return;
            QThread::msleep(50);
        }
        m_started = false;
    }
    bool started() const { return m_started; }
    QString address() const { return QStringLiteral("127.0.0.1,%1").arg(m_port); }
    int stop()
    {
#ifdef Q_OS_UNIX
        // The proxy prints its count when interrupted.
        ::kill(pid_t(m_process.processId()), SIGINT);
#else
        m_process.terminate();
#endif
        m_process.waitForFinished(10000);
        const QString text = QString::fromUtf8(m_process.readAllStandardOutput());
        return text.section(QLatin1Char(':'), -1).trimmed().toInt();
    }

private:
    QProcess m_process;
    int m_port = 0;
    bool m_started = false;
};

struct Measured
{
    double ms = 0;
    int roundTrips = 0;
    bool ok = false;
};

// Runs work against a fresh proxy and times it.
Measured overTheLink(
    const QString &script, int pgPort, const std::function<bool(const QString &)> &work)
{
    Proxy proxy(script, pgPort);
    if (!proxy.started()) {
        QTextStream(stderr) << "latency-proxy did not start" << Qt::endl;
        return {};
    }
    QElapsedTimer clock;
    clock.start();
    Measured measured;
    measured.ok = work(proxy.address());
    measured.ms = clock.nsecsElapsed() / 1e6;
    measured.roundTrips = proxy.stop();
    return measured;
}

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

QString ms(double value)
{
    return QString::number(value, 'f', 0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (env("QUELVO_PG_HOST").isEmpty() || env("QUELVO_PG_PORT").isEmpty()) {
        QTextStream(stderr) << "set the QUELVO_PG_* variables: eval \"$(bash scripts/pg-start)\""
                            << Qt::endl;
        return 2;
    }
    QString script = env("LATENCY_PROXY");
    if (script.isEmpty())
        script = QStringLiteral(QUELVO_SOURCE_DIR "/../shared/tools/latency-proxy");
    if (!QFileInfo::exists(script)) {
        QTextStream(stderr) << "latency-proxy not found: " << script << Qt::endl;
        return 2;
    }
    const QString pgAddress = env("QUELVO_PG_HOST") + QLatin1Char(',') + env("QUELVO_PG_PORT");
    const int pgPort = env("QUELVO_PG_PORT").toInt();

    Result<Connection> admin = openPg(QStringLiteral("postgres"), pgAddress);
    if (!admin) {
        QTextStream(stderr) << admin.error().message << Qt::endl;
        return 1;
    }
    const QString database
        = QStringLiteral("quelvo_bench_%1")
              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    if (!execute(*admin,
            QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0")
                .arg(database))) {
        QTextStream(stderr) << "CREATE DATABASE failed" << Qt::endl;
        return 1;
    }
    int status = 1;
    {
        Result<Connection> direct = openPg(database, pgAddress);
        bool filled = direct && applySchema(*direct);
        for (const QString &bank : { kRenumberBank, kCommandDeleteBank, kLimitDeleteBank })
            filled = filled && fillBank(*direct, bank, kBankSize)
                && insertRow(
                    *direct, QStringLiteral("alltype"), { { QStringLiteral("mantype"), bank } });
        filled = filled && fillBank(*direct, kSampleDeleteBank, kSampleSize)
            && execute(*direct, QStringLiteral("ANALYZE timu")).ok();
        if (!filled) {
            QTextStream(stderr) << "the benchmark data could not be written" << Qt::endl;
        } else {
            QTemporaryDir home;
            Settings settings = loadSettings(home.path());
            settings.serverTemplate = pgTemplate(database);
            settings.serverLogin = env("QUELVO_PG_USER");
            settings.serverPassword = env("QUELVO_PG_PASSWORD");
            Unattended interaction;
            const auto command = [&](const QString &bank, auto run) {
                return [&, bank, run](const QString &address) {
                    const MaintenanceScope scope { settings, bank, address,
                        MaintenanceWindow::AddQuestion, {} };
                    return run(scope, interaction) == MaintenanceEnd::Done;
                };
            };
            const auto connected = [&](const std::function<bool(Connection &)> &work) {
                return [&, work](const QString &address) {
                    Result<Connection> server = openPg(database, address);
                    return server && work(*server);
                };
            };

            const Measured opening
                = overTheLink(script, pgPort, connected([](Connection &) { return true; }));
            // The first renumbering brings the bank into the shape every later one finds.
            (void)renumberBankRows(*direct, kRenumberBank, RenumberMethod::SetBased);
            const Measured renumber
                = overTheLink(script, pgPort, command(kRenumberBank, renumberQuestions));
            const Measured renumberLimit
                = overTheLink(script, pgPort, connected([](Connection &db) {
                      return execute(db, kLimitRenumber, { kRenumberBank }).ok();
                  }));
            const Measured renumberRows = overTheLink(script, pgPort,
                connected([](Connection &db) { return rowByRow(db, kRenumberBank, true); }));
            const Measured deletion
                = overTheLink(script, pgPort, command(kCommandDeleteBank, deleteBankAndQuestions));
            const Measured deleteLimit = overTheLink(script, pgPort, connected([](Connection &db) {
                return execute(
                    db, QStringLiteral("DELETE FROM timu WHERE mantype = ?"), { kLimitDeleteBank })
                    .ok();
            }));
            const Measured deleteRows = overTheLink(script, pgPort,
                connected([](Connection &db) { return rowByRow(db, kSampleDeleteBank, false); }));

            const double scale = double(kBankSize) / kSampleSize;
            out() << "bank: " << kBankSize << " questions, round trip " << 2 * kDelayMs
                  << " ms; a limit is one connection opened plus one statement" << Qt::endl;
            out() << "opening a connection ms: " << ms(opening.ms)
                  << ", round trips: " << opening.roundTrips << Qt::endl;
            out() << "renumber limit round trips: " << renumberLimit.roundTrips << Qt::endl;
            out() << "renumber row by row ms (" << kSampleSize
                  << " rows scaled): " << ms(renumberRows.ms * scale) << Qt::endl;
            out() << "delete round trips: " << deletion.roundTrips
                  << ", limit round trips: " << deleteLimit.roundTrips << Qt::endl;
            out() << "delete row by row ms (" << kSampleSize
                  << " rows scaled): " << ms(deleteRows.ms * scale) << Qt::endl;
            out() << "renumber ms: " << ms(renumber.ms) << Qt::endl;
            out() << "renumber round trips: " << renumber.roundTrips << Qt::endl;
            out() << "renumber limit ms: " << ms(renumberLimit.ms) << Qt::endl;
            out() << "delete ms: " << ms(deletion.ms) << Qt::endl;
            out() << "delete limit ms: " << ms(deleteLimit.ms) << Qt::endl;
            status = renumber.ok && renumberLimit.ok && renumberRows.ok && deletion.ok
                    && deleteLimit.ok && deleteRows.ok
                ? 0
                : 1;
        }
    }
    (void)execute(*admin, QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(database));
    return status;
}
