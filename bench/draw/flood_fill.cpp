// The Fill tool as draw runs it (the press through the tool machine, its undo step kept) over
// a 4096 × 4096 canvas, beside OpenCV's floodFill of the same picture from the same seed:
// an empty canvas, a maze whose one-pixel corridors reach every free pixel (millions of short
// runs) and noise (35 % black pixels at random; the white ones mostly connected). One line
// per picture:
//     4096x4096 empty|maze|noise tool ms: T opencv ms: O ratio: T/O
#include "canvas/surface.h"
#include "canvas/tool_machine.h"
#include "canvas/undo_history.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

#ifdef QUELVO_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int kSide = 4096;
constexpr int kRuns = 5;
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);

QImage empty()
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(kWhite);
    return image;
}

// A perfect maze on odd coordinates: walls black, corridors white, all corridors connected.
QImage maze()
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(kBlack);
    const int cells = (kSide - 1) / 2;
    std::vector<quint8> seen(size_t(cells) * cells, 0);
    QRandomGenerator random(4096);
    std::vector<std::pair<int, int>> stack { { 0, 0 } };
    seen[0] = 1;
    image.setPixel(1, 1, kWhite);
    const int dx[] = { 1, -1, 0, 0 }, dy[] = { 0, 0, 1, -1 };
    while (!stack.empty()) {
        const auto [cx, cy] = stack.back();
        int options[4], count = 0;
        for (int d = 0; d < 4; ++d) {
            const int nx = cx + dx[d], ny = cy + dy[d];
            if (nx >= 0 && ny >= 0 && nx < cells && ny < cells && !seen[size_t(ny) * cells + nx])
                options[count++] = d;
        }
        if (count == 0) {
            stack.pop_back();
            continue;
        }
        const int d = options[random.bounded(count)];
        const int nx = cx + dx[d], ny = cy + dy[d];
        seen[size_t(ny) * cells + nx] = 1;
        image.setPixel(2 * cx + 1 + dx[d], 2 * cy + 1 + dy[d], kWhite);
        image.setPixel(2 * nx + 1, 2 * ny + 1, kWhite);
        stack.push_back({ nx, ny });
    }
    return image;
}

QImage noise()
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    QRandomGenerator random(35);
    for (int y = 0; y < kSide; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < kSide; ++x)
            line[x] = random.bounded(100) < 35 ? kBlack : kWhite;
    }
    image.setPixel(2001, 2001, kWhite);
    return image;
}

double median(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// The fill tool's press, as a click at `seed` minus one pixel each way (the tool fills from
// one pixel right of and below the pointer), on a canvas that holds the picture.
double toolMilliseconds(const QImage &picture, QPoint seed, QImage *result)
{
    Surface canvas(picture.size());
    UndoHistory history;
    ToolMachine tools(canvas, history);
    tools.chooseTool(Tool::Fill);
    tools.setPrimaryColour(QColor::fromRgb(kRed));
    tools.setLastColour(QColor::fromRgb(kBlack));
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) {
        canvas.setPicture(picture);
        // The canvas shares the picture's pixels until its first write; that copy is the
        // opening of a picture, not the fill's.
        canvas.paintPicture(picture.copy(0, 0, 1, 1), QPoint(0, 0));
        QElapsedTimer clock;
        clock.start();
        tools.press(QPointF(seed - QPoint(1, 1)), Qt::LeftButton);
        tools.release(QPointF(seed - QPoint(1, 1)), Qt::LeftButton);
        runs.push_back(clock.nsecsElapsed() / 1e6);
    }
    *result = canvas.image();
    return median(runs);
}

#ifdef QUELVO_HAVE_OPENCV
// OpenCV's fill of the pixels equal to the seed's, 4-connected, over the same 32-bit pixels.
double openCvMilliseconds(const QImage &picture, QPoint seed, QImage *result)
{
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) {
        QImage image = picture.copy();
        cv::Mat pixels(
            image.height(), image.width(), CV_32SC1, image.bits(), size_t(image.bytesPerLine()));
        QElapsedTimer clock;
        clock.start();
        cv::floodFill(pixels, cv::Point(seed.x(), seed.y()), cv::Scalar(qint32(kRed)), nullptr,
            cv::Scalar(), cv::Scalar(), 4);
        runs.push_back(clock.nsecsElapsed() / 1e6);
        *result = image;
    }
    return median(runs);
}
#endif

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
#ifndef QUELVO_HAVE_OPENCV
    std::printf("bench_draw_flood_fill skipped: built without OpenCV (install libopencv-dev and "
                "configure again), which is its anchor\n");
    return 0;
#else
    struct Case
    {
        const char *name;
        QImage picture;
        QPoint seed;
    };
    const Case cases[] = {
        { "empty", empty(), QPoint(2000, 2000) },
        { "maze", maze(), QPoint(1, 1) },
        { "noise", noise(), QPoint(2001, 2001) },
    };
    int status = 0;
    for (const Case &c : cases) {
        QImage byTool, byOpenCv;
        const double tool = toolMilliseconds(c.picture, c.seed, &byTool);
        const double openCv = openCvMilliseconds(c.picture, c.seed, &byOpenCv);
        std::printf("%dx%d %s tool ms: %.1f opencv ms: %.1f ratio: %.2f\n", kSide, kSide, c.name,
            tool, openCv, tool / openCv);
        if (byTool != byOpenCv) {
            std::printf("  the two fills painted different pixels\n");
            status = 1;
        }
        std::fflush(stdout);
    }
    return status;
#endif
}
