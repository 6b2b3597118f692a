// Reads a generated 100-page paper (2,000 questions in five sections, 200 pictures, about
// 10 MB of .docx) and imports it into a bank on PostgreSQL twice, each time into a database and
// a local SQLite file of its own: straight to the server (the anchor: the same work with no
// waiting), then through latency-proxy at a 20 ms round trip. Prints the reading time, both
// import times, the round trips per batch (the extra time at 20 ms divided by the round trip,
// and the proxy's count of client chunks, which also counts a large statement's pieces and the
// connection's opening) and the process's peak memory beside the paper's size.
//
// Needs the QUELVO_PG_* variables of scripts/pg-start and python3; the proxy is taken from
// LATENCY_PROXY or ../shared/tools/latency-proxy beside the source tree.

#include "data/settings.h"
#include "importing/batch_import.h"
#include "importing/paper_file.h"
#include "importing/paper_reader.h"
#include "latency_link.h"
#include "signin/run_variables.h"

// The tests' generator of Word documents writes the paper.
#include "../../tests/tikedit/importing/docx_writer.cpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <optional>

namespace {

using namespace latency_link;

constexpr int kQuestions = 2000;
constexpr int kPictureEvery = 10; // 200 pictures

// A diagram-sized picture whose PNG stays about 50 KB: noise compresses as badly as a scan.
QImage picture(int seed)
{
    QImage image(150, 110, QImage::Format_RGB32);
    QRandomGenerator random { quint32(seed) };
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate() | 0xFF000000u;
    }
    return image;
}

QByteArray paper()
{
    DocxWriter docx;
    docx.paragraph(QStringLiteral("2026 年期末考试（综合卷）"));
    const QStringList headings { QStringLiteral("一、单项选择题（每题1分）"),
        QStringLiteral("二、多项选择题（每题2分）"), QStringLiteral("三、判断题（每题1分）"),
        QStringLiteral("四、填空题（每题2分）"), QStringLiteral("五、简答题（每题5分）") };
    for (int i = 1; i <= kQuestions; ++i) {
        const int section = (i - 1) * 5 / kQuestions;
        if ((i - 1) % (kQuestions / 5) == 0)
            docx.paragraph(headings[section]);
        const QString number = QStringLiteral("%1．").arg(i);
        const bool pictured = i % kPictureEvery == 0;
        const QString stem
            = QStringLiteral("在第%1个实验中，电阻两端的电压与通过它的电流有什么关系？%2")
                  .arg(i)
                  .arg(pictured ? QStringLiteral("如图{pic}") : QString());
        const QList<QImage> pictures = pictured ? QList<QImage> { picture(i) } : QList<QImage> {};
        switch (section) {
        case 0:
        case 1:
            docx.paragraph(number + stem + QStringLiteral("（　　）"), pictures);
            docx.paragraph(QStringLiteral("A．成正比\tB．成反比"));
            docx.paragraph(QStringLiteral("C．无关\tD．先增大后减小"));
            docx.paragraph(
                section == 0 ? QStringLiteral("【答案】A") : QStringLiteral("【答案】AC"));
            docx.paragraph(
                QStringLiteral("【解析】由欧姆定律 I=U/R 可知，电阻一定时电流与电压成正比。"));
            break;
        case 2:
            docx.paragraph(number + stem + QStringLiteral("电压越大电流越大。（√）"), pictures);
            break;
        case 3:
            docx.paragraph(number + stem + QStringLiteral("答：________。"), pictures);
            docx.paragraph(QStringLiteral("答案：成正比"));
            break;
        default:
            docx.paragraph(number + stem, pictures);
            docx.paragraph(QStringLiteral(
                "答案：电阻一定时，电流与电压成正比；\n电压一定时，电流与电阻成反比。"));
            break;
        }
    }
    return docx.bytes();
}

// The process's resident memory in MB ("VmRSS:", or "VmHWM:" for the peak); -1 where the
// system does not tell it.
double memoryMegabytes(const char *field)
{
#ifdef Q_OS_LINUX
    // /proc files report no size, so they are read whole.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith(field))
                return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble()
                    / 1024.0;
        }
    }
#endif
    Q_UNUSED(field);
    return -1;
}

// Starts the peak anew from the present size, so that writing the paper does not count.
void resetPeakMemory()
{
#ifdef Q_OS_LINUX
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
#endif
}

struct Run
{
    Measured measured;
    ImportReport report;
    qint64 statements = -1; // run on the server database during the import
};

// Transactions the server counted for database; every statement outside a transaction is one.
// The counts of a connection reach the statistics when it closes.
qint64 transactions(const Setup &setup, const QString &database)
{
    QThread::msleep(300);
    Result<Connection> admin = openPg(QStringLiteral("postgres"), setup.pgAddress);
    const Result<QVariant> count = admin
        ? selectValue(*admin,
            QStringLiteral("SELECT xact_commit + xact_rollback FROM pg_stat_database "
                           "WHERE datname = ?"),
            { database })
        : Result<QVariant>(admin.error());
    return count ? count->toLongLong() : -1;
}

// Imports the items into a new server database and a new home's local database, straight or
// through the proxy, and says on stderr why it could not.
std::optional<Run> importOnce(const Setup &setup, ScratchDatabases &databases,
    const QString &suffix, const QList<ImportItem> &items, bool throughProxy)
{
    const QString database = databases.create(suffix);
    QTemporaryDir home;
    if (database.isEmpty() || !home.isValid())
        return std::nullopt;
    Settings settings = loadSettings(home.path());
    useServerDatabase(settings, database);
    // Nobody listens there: the bank notice is refused at once.
    settings.websiteUrl = QStringLiteral("http://127.0.0.1:9");
    RunVariables run = initialRunVariables(settings);
    run.username = QStringLiteral("基准");
    ImportRequest request;
    request.bank = QStringLiteral("基准题库");
    request.adder = QStringLiteral("基准");
    // The bank exists, as it does when 创建 came first.
    if (Result<Connection> direct = openPg(database, setup.pgAddress); !direct
        || !insertRow(
            *direct, QStringLiteral("alltype"), { { QStringLiteral("mantype"), request.bank } })) {
        QTextStream(stderr) << "could not add the bank" << Qt::endl;
        return std::nullopt;
    }

    Run result;
    const qint64 before = transactions(setup, database);
    const auto work = [&](const QString &address) {
        result.report = importQuestions(items, request, { settings, run, address, nullptr, {} });
        return result.report.failure.isEmpty();
    };
    if (throughProxy) {
        result.measured = overTheLink(setup, work);
    } else {
        QElapsedTimer clock;
        clock.start();
        result.measured.ok = work(setup.pgAddress);
        result.measured.seconds = clock.nsecsElapsed() / 1e9;
    }
    result.statements = transactions(setup, database) - before;
    if (!result.report.failure.isEmpty())
        QTextStream(stderr) << "failure: " << result.report.failure << Qt::endl;
    Result<Connection> direct = openPg(database, setup.pgAddress);
    const Result<QVariant> onServer = direct
        ? selectValue(*direct, QStringLiteral("SELECT COUNT(*) FROM timu"))
        : Result<QVariant>(direct.error());
    if (!result.measured.ok || result.report.count(ImportFate::Imported) != kQuestions || !onServer
        || onServer->toLongLong() != kQuestions) {
        QTextStream(stderr) << "imported " << result.report.count(ImportFate::Imported)
                            << ", server rows " << (onServer ? onServer->toLongLong() : -1)
                            << Qt::endl;
        return std::nullopt;
    }
    return result;
}

} // namespace

// Writes the paper to path; false when it could not.
bool writePaper(const QString &path)
{
    QFile file(path);
    const QByteArray bytes = paper();
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The paper is written by a process of its own, so that generating it counts in no figure.
    if (app.arguments().size() == 3 && app.arguments().at(1) == QLatin1String("--write-paper"))
        return writePaper(app.arguments().at(2)) ? 0 : 1;
    const std::optional<Setup> setup = setupFromEnvironment();
    if (!setup)
        return 2;

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("paper.docx"));
    if (QProcess::execute(
            QCoreApplication::applicationFilePath(), { QStringLiteral("--write-paper"), path })
        != 0) {
        QTextStream(stderr) << "could not write the paper" << Qt::endl;
        return 1;
    }
    const double paperMegabytes = QFileInfo(path).size() / 1048576.0;
    out() << "paper: " << kQuestions << " questions, " << kQuestions / kPictureEvery
          << " pictures, " << QString::number(paperMegabytes, 'f', 1) << " MB" << Qt::endl;
    ScratchDatabases databases(*setup, QStringLiteral("quelvo_bench"));
    const double before = memoryMegabytes("VmRSS:");
    resetPeakMemory();

    QElapsedTimer clock;
    clock.start();
    QList<ImportItem> items;
    {
        const Result<PaperDocument> document = loadPaperDocument(path);
        if (!document) {
            QTextStream(stderr) << document.error().message << Qt::endl;
            return 1;
        }
        for (const PaperQuestion &question : readPaper(*document))
            items << ImportItem { question, true };
    }
    const double readSeconds = clock.nsecsElapsed() / 1e9;
    int warned = 0;
    int pictures = 0;
    for (const ImportItem &item : std::as_const(items)) {
        warned += !item.question.warnings.isEmpty();
        pictures += item.question.pictureCount;
    }
    out() << "recognised: " << items.size() << " questions, " << pictures << " pictures, " << warned
          << " with warnings" << Qt::endl;

    // The machine may be busy: the fastest of a few runs each way.
    constexpr int kRuns = 3;
    std::optional<Run> anchor;
    std::optional<Run> slow;
    for (int i = 0; i < kRuns; ++i) {
        std::optional<Run> direct
            = importOnce(*setup, databases, QStringLiteral("_direct%1").arg(i), items, false);
        std::optional<Run> linked
            = importOnce(*setup, databases, QStringLiteral("_link%1").arg(i), items, true);
        if (!direct || !linked)
            return 1;
        if (!anchor || direct->measured.seconds < anchor->measured.seconds)
            anchor = std::move(direct);
        if (!slow || linked->measured.seconds < slow->measured.seconds)
            slow = std::move(linked);
    }
    const double peak = memoryMegabytes("VmHWM:");

    const int batches = (kQuestions + kImportBatchSize - 1) / kImportBatchSize;
    const double waited = slow->measured.seconds - anchor->measured.seconds;
    out() << "imported: " << kQuestions << " each run, batches of " << kImportBatchSize << " ("
          << batches << "), round trip " << 2 * kDelayMs << " ms, fastest of " << kRuns << " runs"
          << Qt::endl;
    out() << "read s: " << QString::number(readSeconds, 'f', 2) << Qt::endl;
    out() << "import s: " << QString::number(slow->measured.seconds, 'f', 2)
          << " import s at 0 ms: " << QString::number(anchor->measured.seconds, 'f', 2) << Qt::endl;
    // Three views of the same thing: the time spent waiting, the statements the server ran
    // (the connection's set-up and the checks before the first batch included), and the
    // proxy's pieces (a large statement comes in several).
    out() << "round trips per batch: "
          << QString::number(waited / (2 * kDelayMs / 1000.0) / batches, 'f', 2)
          << " (server statements per batch: "
          << QString::number(double(slow->statements) / batches, 'f', 2)
          << ", proxy chunks per batch: "
          << QString::number(double(slow->measured.roundTrips) / batches, 'f', 2) << ")"
          << Qt::endl;
    out() << "peak memory MB: " << QString::number(peak, 'f', 1) << " (before reading "
          << QString::number(before, 'f', 1)
          << "; goal 1.5 x paper + 50 = " << QString::number(1.5 * paperMegabytes + 50, 'f', 1)
          << ")" << Qt::endl;
    return 0;
}
