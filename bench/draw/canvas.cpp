// Strokes, undos and circle drags on canvases from draw's default size to a large photo, each
// set once through the tool machine with its undo history and once as the bare drawing (the
// limit the history's cost is measured against). Each size runs in a fresh process: its first
// 101 strokes fill the history (and the process's memory), the next 101 show the steady state,
// each dropping the oldest step. One line per size:
//     WxH first 101 strokes ms: F steady ms: S limit ms: L (F/L, S/L) undo ms: U
//         circle move ms: C history MiB: H
// then the peak memory of each size, with what a history holding only changed tiles needs.
#include "canvas/surface.h"
#include "canvas/tool_machine.h"
#include "canvas/undo_history.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <cstdio>
#include <vector>

namespace {

constexpr int kStrokes = UndoHistory::kCapacity;
// Points per stroke after the press, as a short flick of the mouse reports them.
constexpr int kStrokeMoves = 12;
constexpr int kCircleMoves = 60;

// Resident memory in MiB, the peak or the current, where the system tells it.
double memoryMiB(const char *field)
{
#ifdef Q_OS_LINUX
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith(field))
                return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024;
    }
#endif
    Q_UNUSED(field);
    return -1;
}

// The stroke's points: strokes spread over the canvas, each a zigzag about 300 × 80 pixels.
std::vector<QPointF> strokePoints(QSize size, int stroke)
{
    const double x0 = 20 + (stroke * 37) % qMax(1, size.width() - 340);
    const double y0 = 20 + (stroke * 53) % qMax(1, size.height() - 120);
    std::vector<QPointF> points;
    for (int i = 0; i <= kStrokeMoves; ++i)
        points.emplace_back(x0 + i * 25, y0 + (i % 2) * 80);
    return points;
}

double millisecondsSince(const QElapsedTimer &clock, int count)
{
    return clock.nsecsElapsed() / 1e6 / count;
}

struct Figures
{
    double firstStrokes, steadyStrokes, limit, undo, circleMove, historyMiB, peakMiB, canvasMiB,
        baseMiB;
};

Figures measure(QSize size)
{
    Figures figures {};
    {
        // One stroke on a scratch canvas first: the painter's one-off start (symbols bound,
        // caches built) belongs to neither the history nor the bare drawing.
        Surface scratch(QSize(400, 200));
        scratch.setPenWidth(5);
        const std::vector<QPointF> points = strokePoints(scratch.size(), 0);
        scratch.setCurrentPoint(points.front());
        for (size_t i = 1; i < points.size(); ++i)
            scratch.lineTo(points[i]);
    }
    figures.baseMiB = memoryMiB("VmRSS:");
    Surface canvas(size);
    UndoHistory history;
    ToolMachine tools(canvas, history);
    tools.chooseTool(Tool::Pen);
    tools.setWidthPosition(4);
    figures.canvasMiB = canvas.image().sizeInBytes() / 1048576.0;

    const auto strokes = [&](int first) {
        QElapsedTimer clock;
        clock.start();
        for (int s = first; s < first + kStrokes; ++s) {
            const std::vector<QPointF> points = strokePoints(size, s);
            tools.press(points.front(), Qt::LeftButton);
            for (size_t i = 1; i < points.size(); ++i)
                tools.move(points[i], Qt::LeftButton);
            tools.release(points.back(), Qt::LeftButton);
        }
        return millisecondsSince(clock, kStrokes);
    };
    figures.firstStrokes = strokes(0);
    figures.steadyStrokes = strokes(kStrokes);
    figures.historyMiB = history.bytes() / 1048576.0;

    QElapsedTimer clock;
    clock.restart();
    for (int s = 0; s < kStrokes; ++s)
        tools.undo();
    figures.undo = millisecondsSince(clock, kStrokes);

    tools.chooseTool(Tool::Circle);
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    tools.press(centre, Qt::LeftButton);
    clock.restart();
    for (int i = 1; i <= kCircleMoves; ++i)
        tools.move(centre + QPointF(i * 3, i), Qt::LeftButton);
    figures.circleMove = millisecondsSince(clock, kCircleMoves);
    tools.release(centre + QPointF(kCircleMoves * 3, kCircleMoves), Qt::LeftButton);
    figures.peakMiB = memoryMiB("VmHWM:");

    {
        // The drawing itself, as the pen tool asks the surface for it, with no history.
        Surface bare(size);
        bare.setPenWidth(5);
        clock.restart();
        for (int s = 0; s < 2 * kStrokes; ++s) {
            const std::vector<QPointF> points = strokePoints(size, s);
            bare.setCurrentPoint(points.front());
            for (size_t i = 1; i < points.size(); ++i)
                bare.lineTo(points[i]);
        }
        figures.limit = millisecondsSince(clock, 2 * kStrokes);
    }
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 2) {
        // One size in a process of its own, so that its peak memory is its own.
        const QStringList wh = arguments[1].split(u'x');
        const QSize size(wh.value(0).toInt(), wh.value(1).toInt());
        const Figures f = measure(size);
        std::printf("%dx%d first 101 strokes ms: %.3f steady ms: %.3f limit ms: %.3f (%.2f, %.2f) "
                    "undo ms: %.3f circle move ms: %.3f history MiB: %.1f\n",
            size.width(), size.height(), f.firstStrokes, f.steadyStrokes, f.limit,
            f.firstStrokes / f.limit, f.steadyStrokes / f.limit, f.undo, f.circleMove,
            f.historyMiB);
        std::printf("%dx%d peak memory MiB: %.1f (canvas %.1f + history %.1f; %.1f before the "
                    "canvas)\n",
            size.width(), size.height(), f.peakMiB, f.canvasMiB, f.historyMiB, f.baseMiB);
        return 0;
    }
    QStringList peaks;
    for (const char *size : { "756x388", "1920x1080", "4000x3000", "8000x6000" }) {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(app.applicationFilePath(), { QString::fromLatin1(size) });
        if (!run.waitForFinished(-1) || run.exitCode() != 0) {
            std::printf("%s: the measuring process failed\n", size);
            return 1;
        }
        const QList<QByteArray> lines = run.readAllStandardOutput().trimmed().split('\n');
        std::printf("%s\n", lines.value(0).constData());
        std::fflush(stdout);
        peaks.append(QString::fromUtf8(lines.value(1)));
    }
    for (const QString &peak : peaks)
        std::printf("%s\n", qPrintable(peak));
    return 0;
}
