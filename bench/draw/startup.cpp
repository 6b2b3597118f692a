// Time from starting the draw program to its first painted canvas, on the platform given by
// QT_QPA_PLATFORM (offscreen when unset). draw reports the moment of its first paint and ends.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUELVO_DRAW_FIRST_PAINT"), QStringLiteral("1"));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    std::vector<double> wall, inside;
    for (int run = 0; run < 7; ++run) {
        QProcess draw;
        draw.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        draw.start(QStringLiteral(QUELVO_DRAW_PATH), {});
        if (!draw.waitForReadyRead(30000)) {
            std::printf(
                "draw did not report its first paint: %s\n", qPrintable(draw.errorString()));
            return 1;
        }
        wall.push_back(clock.nsecsElapsed() / 1e6);
        const QByteArray line = draw.readAllStandardOutput();
        inside.push_back(line.split(' ').value(3).toDouble());
        draw.waitForFinished(30000);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(inside.begin(), inside.end());
    std::printf(
        "start to first painted window: %.1f ms (median of 7; %.1f ms of it inside main())\n",
        wall[wall.size() / 2], inside[inside.size() / 2]);
    return 0;
}
