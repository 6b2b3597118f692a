#include <QProcess>
#include <QTest>

// The built program starts, paints its window and, asked to, ends on its own.
class TestDrawProgram : public QObject
{
    Q_OBJECT
private slots:
    void startsAndPaints();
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

QTEST_GUILESS_MAIN(TestDrawProgram)
#include "tst_draw_program.moc"
