// 101 presses on a 4000 × 3000 canvas, each followed by a pen stroke, as the undo history
// records them; prints the time per press and the peak memory of the process.
#include "canvas/surface.h"
#include "canvas/tool_machine.h"
#include "canvas/undo_history.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace {

// Peak resident memory in MiB, where the system tells it.
double peakMemoryMiB()
{
#ifdef Q_OS_LINUX
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
#endif
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const double baseline = peakMemoryMiB();
    Surface canvas(QSize(4000, 3000));
    UndoHistory history;
    ToolMachine tools(canvas, history);
    tools.chooseTool(Tool::Pen);
    tools.setWidthPosition(4);

    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < UndoHistory::kCapacity; ++i) {
        const QPointF from(100 + i * 37, 200 + (i % 20) * 130);
        tools.press(from, Qt::LeftButton);
        tools.move(from + QPointF(300, 80), Qt::LeftButton);
        tools.release(from + QPointF(300, 80), Qt::LeftButton);
    }
    const double pressMs = clock.nsecsElapsed() / 1e6 / UndoHistory::kCapacity;
    const double canvasMiB = canvas.image().sizeInBytes() / 1048576.0;
    std::printf("101 snapshots of 4000x3000: %.1f ms per press and stroke\n", pressMs);
    std::printf("  one full picture %.1f MiB; the undo steps hold %.1f MiB of tiles\n", canvasMiB,
        history.bytes() / 1048576.0);
    std::printf("  peak memory %.0f MiB (%.0f MiB before the canvas)\n", peakMemoryMiB(), baseline);

    clock.restart();
    int undone = 0;
    while (history.count() > 0) {
        tools.undo();
        ++undone;
    }
    std::printf("  %d undos: %.1f ms each\n", undone, clock.nsecsElapsed() / 1e6 / undone);
    return 0;
}
