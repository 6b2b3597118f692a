// Reads a generated 100-page paper (2,000 questions in five sections, 200 pictures, about
// 10 MB of .docx) and imports it into a bank on PostgreSQL through latency-proxy at a 20 ms
// round trip, with the local database in SQLite. Prints the reading time, the import time and
// the round trips of the import (the proxy's count of client chunks, the connection's opening
// included).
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
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::optional<Setup> setup = setupFromEnvironment();
    if (!setup)
        return 2;

    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("paper.docx"));
    {
        QFile file(path);
        const QByteArray bytes = paper();
        if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly)
            || file.write(bytes) != bytes.size()) {
            QTextStream(stderr) << "could not write the paper" << Qt::endl;
            return 1;
        }
        out() << "paper: " << kQuestions << " questions, " << kQuestions / kPictureEvery
              << " pictures, " << QString::number(bytes.size() / 1e6, 'f', 1) << " MB" << Qt::endl;
    }

    QElapsedTimer clock;
    clock.start();
    const Result<PaperDocument> document = loadPaperDocument(path);
    if (!document) {
        QTextStream(stderr) << document.error().message << Qt::endl;
        return 1;
    }
    const QList<PaperQuestion> questions = readPaper(*document);
    const double readSeconds = clock.nsecsElapsed() / 1e9;
    int warned = 0;
    int pictures = 0;
    for (const PaperQuestion &question : questions) {
        warned += !question.warnings.isEmpty();
        pictures += question.pictureCount;
    }
    out() << "recognised: " << questions.size() << " questions, " << pictures << " pictures, "
          << warned << " with warnings" << Qt::endl;

    ScratchDatabases databases(*setup, QStringLiteral("quelvo_bench"));
    const QString database = databases.create();
    if (database.isEmpty())
        return 1;
    Settings settings = loadSettings(home.path());
    useServerDatabase(settings, database);
    // Nobody listens there: the bank notice is refused at once.
    settings.websiteUrl = QStringLiteral("http://127.0.0.1:9");
    RunVariables run = initialRunVariables(settings);
    run.username = QStringLiteral("基准");

    QList<ImportItem> items;
    for (const PaperQuestion &question : questions)
        items << ImportItem { question, true };
    ImportRequest request;
    request.bank = QStringLiteral("基准题库");
    request.adder = QStringLiteral("基准");
    ImportReport report;
    const Measured import = overTheLink(*setup, [&](const QString &address) {
        report = importQuestions(items, request, { settings, run, address, nullptr, {} });
        return true;
    });
    if (!import.ok)
        return 1;

    Result<Connection> direct = openPg(database, setup->pgAddress);
    const Result<QVariant> onServer = direct
        ? selectValue(*direct, QStringLiteral("SELECT COUNT(*) FROM timu"))
        : Result<QVariant>(direct.error());
    out() << "imported: " << report.count(ImportFate::Imported) << " (server rows "
          << (onServer ? onServer->toLongLong() : -1) << "), batches of " << kImportBatchSize
          << ", round trip " << 2 * kDelayMs << " ms" << Qt::endl;
    if (!report.failure.isEmpty())
        out() << "failure: " << report.failure << Qt::endl;
    out() << "read s: " << QString::number(readSeconds, 'f', 2) << Qt::endl;
    out() << "import s: " << QString::number(import.seconds, 'f', 2) << Qt::endl;
    out() << "import round trips: " << import.roundTrips << Qt::endl;
    return report.count(ImportFate::Imported) == kQuestions ? 0 : 1;
}
