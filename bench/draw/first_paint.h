#pragma once

// Start-up timing shared by the draw and Tikedit start-up benchmarks: a program is started
// again and again and timed from the start of the process to the line it prints at its first
// paint, beside the anchor, a bare Qt window with Chinese labels and Qt's Chinese catalogue
// loaded (this benchmark binary run with kBareWindow). Offscreen always, and on an X display
// from Xvfb when Xvfb is installed.
#include "widgets/chinese_translation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace firstpaint {

inline constexpr char kBareWindow[] = "--bare-window";
inline constexpr int kRuns = 9;

// Reports the first paint of the watched widget on standard output and ends the program.
class Probe : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, [] {
                std::printf("first paint\n");
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

// The anchor: what any Qt program with Chinese texts pays before its first paint.
inline int bareWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    installChineseTranslation(app);
    QWidget window;
    window.setWindowTitle(QStringLiteral("微型画图板"));
    auto *layout = new QVBoxLayout(&window);
    for (const QString &text : { QStringLiteral("用户名"), QStringLiteral("密码"),
             QStringLiteral("当前鼠标位置x=0,y=0"), QStringLiteral("选择线宽") })
        layout->addWidget(new QLabel(text, &window));
    layout->addWidget(new QPushButton(QStringLiteral("确定"), &window));
    window.resize(760, 460);
    window.installEventFilter(new Probe(&app));
    window.show();
    return app.exec();
}

// Milliseconds from starting `program` to its first-paint line, the median of kRuns.
inline std::optional<double> medianFirstPaint(
    const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        process.start(program, arguments);
        if (!process.waitForReadyRead(30000)) {
            std::printf("%s did not report its first paint: %s\n", qPrintable(program),
                qPrintable(process.errorString()));
            return std::nullopt;
        }
        runs.push_back(clock.nsecsElapsed() / 1e6);
        if (!process.waitForFinished(30000))
            process.kill();
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// An Xvfb server for as long as it lives; no display when Xvfb is missing or fails.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        // -displayfd: the server picks a free display number and writes it when it is ready.
        m_server.start(xvfb,
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp") });
        if (!m_server.waitForReadyRead(10000))
            return;
        const QByteArray number = m_server.readAllStandardOutput().trimmed();
        if (!number.isEmpty())
            m_display = QStringLiteral(":") + QString::fromLatin1(number);
    }
    ~VirtualDisplay()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }

    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

// One line per platform: "<name> <platform> first paint ms: P bare ms: B ratio: P/B".
inline int compare(const char *name, const QString &program, const QStringList &arguments,
    QProcessEnvironment environment)
{
    const QString self = QCoreApplication::applicationFilePath();
    VirtualDisplay xvfb;
    struct Platform
    {
        const char *label;
        QString qpa;
        QString display;
    };
    std::vector<Platform> platforms { { "offscreen", QStringLiteral("offscreen"), {} } };
    if (!xvfb.display().isEmpty())
        platforms.push_back({ "xvfb", QStringLiteral("xcb"), xvfb.display() });
    else
        std::printf("Xvfb not found or not started: the display figures are left out\n");
    int status = 0;
    for (const Platform &platform : platforms) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform.qpa);
        if (!platform.display.isEmpty())
            environment.insert(QStringLiteral("DISPLAY"), platform.display);
        const auto bare = medianFirstPaint(self, { QString::fromLatin1(kBareWindow) }, environment);
        const auto measured = medianFirstPaint(program, arguments, environment);
        if (!bare || !measured) {
            status = 1;
            continue;
        }
        std::printf("%s %s first paint ms: %.1f bare ms: %.1f ratio: %.2f (median of %d)\n", name,
            platform.label, *measured, *bare, *measured / *bare, kRuns);
        std::fflush(stdout);
    }
    return status;
}

} // namespace firstpaint
