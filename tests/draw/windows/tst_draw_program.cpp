#include "child_file_size_limit.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace {

// The signals a running process ignores, as Linux lists them in /proc/<pid>/status.
bool ignoresSignal(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("SigIgn:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

} // namespace

// The built program starts, paints its window and, asked to, ends on its own.
class TestDrawProgram : public QObject
{
    Q_OBJECT
private slots:
    void startsAndPaints();
    void ignoresTheFileSizeSignal();
};

void TestDrawProgram::startsAndPaints()
{
    QProcess draw;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUELVO_DRAW_FIRST_PAINT"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    draw.setProcessEnvironment(environment);
    draw.start(QStringLiteral(QUELVO_DRAW_PATH), {});
    QVERIFY2(draw.waitForFinished(30000), qPrintable(draw.errorString()));
    QCOMPARE(draw.exitStatus(), QProcess::NormalExit);
    QCOMPARE(draw.exitCode(), 0);
    QVERIFY(draw.readAllStandardOutput().startsWith("first paint after "));
}

// A save past the file-size limit must fail and be reported, not end the program: draw ignores
// SIGXFSZ from the start (the save itself under a limit is tested with the main window).
void TestDrawProgram::ignoresTheFileSizeSignal()
{
#ifndef Q_OS_LINUX
    QSKIP("reads the ignored signals from /proc");
#else
    QProcess draw;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    draw.setProcessEnvironment(environment);
    QVERIFY(limitChildFileSize(draw, 1 << 30));
    draw.start(QStringLiteral(QUELVO_DRAW_PATH), {});
    QVERIFY2(draw.waitForStarted(), qPrintable(draw.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(ignoresSignal(draw.processId(), SIGXFSZ), 10000);
    draw.kill();
    draw.waitForFinished();
#endif
}

QTEST_GUILESS_MAIN(TestDrawProgram)
#include "tst_draw_program.moc"
