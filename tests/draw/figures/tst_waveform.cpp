#include "canvas/surface.h"
#include "figures/waveform.h"

#include <QtTest>

Q_DECLARE_METATYPE(WaveBoxes)

namespace {

constexpr QSize kPreview(777, 225);

WaveBoxes boxes(
    const QString &amplitude, const QString &frequency, const QString &duty, const QString &periods)
{
    return WaveBoxes { amplitude, frequency, duty, periods };
}

bool isInk(const QImage &image, int x, int y)
{
    return image.pixel(x, y) == qRgb(0, 0, 0);
}

// Columns that hold at least one black pixel: the horizontal extent of what was drawn.
QPair<int, int> inkColumns(const QImage &surface)
{
    int first = -1, last = -1;
    for (int x = 0; x < surface.width(); ++x)
        for (int y = 0; y < surface.height(); ++y)
            if (isInk(surface, x, y)) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return { first, last };
}

QImage drawn(const WavePlan &plan)
{
    Surface preview(kPreview);
    drawWave(preview, plan);
    return preview.image();
}

} // namespace

class WaveformTest : public QObject
{
    Q_OBJECT

private slots:
    void sineThreePeriodsIsTwentyFourStepsFromTheMiddleLine()
    {
        const WavePlan plan = planWave(Waveform::Sine, boxes("50", "5", "", "3"), 225);
        QVERIFY(plan.clears);
        QCOMPARE(plan.strokes.size(), 1);
        const QPolygonF stroke = plan.strokes.first();
        QCOMPARE(stroke.size(), 25); // the start point and 24 steps
        QCOMPARE(stroke.first(), QPointF(0, 112.5));
        for (int i = 1; i < stroke.size(); ++i) {
            QCOMPARE(stroke[i].x(), double(i - 1));
            QVERIFY(qAbs(stroke[i].y() - 112.5) <= 50);
        }
        // Period 225 / 5 = 45 pixels, positive values downwards: a quarter period in, the curve
        // is near its lowest point.
        QVERIFY(stroke[12].y() > 162 && stroke[12].y() < 162.5);

        const QImage preview = drawn(plan);
        QCOMPARE(inkColumns(preview), qMakePair(0, 23));
        QVERIFY(isInk(preview, 0, 112)); // 112.5 rounds to the even 112
        QVERIFY(isInk(preview, 11, 162));
    }

    void sineMaxRunsPastTheRightEdge()
    {
        const WavePlan plan = planWave(Waveform::Sine, boxes("50", "5", "", "MAX"), 225);
        QCOMPARE(plan.strokes.first().size(), 901);
        QCOMPARE(plan.strokes.first().last().x(), 899.0);
        QCOMPARE(inkColumns(drawn(plan)), qMakePair(0, kPreview.width() - 1));
    }

    void sineClearsEvenWhenItCannotDraw_data()
    {
        QTest::addColumn<WaveBoxes>("input");
        QTest::newRow("load defaults") << boxes("请输入幅度", "请输入频率", "方波占空比(%)", "");
        QTest::newRow("5000 periods overflow 16 bits") << boxes("50", "5", "", "5000");
        QTest::newRow("4096 periods overflow 16 bits") << boxes("50", "5", "", "4096");
        QTest::newRow("period count beyond 16 bits") << boxes("50", "5", "", "40000");
        QTest::newRow("lower-case max is no number") << boxes("50", "5", "", "max");
        QTest::newRow("no frequency") << boxes("50", "", "", "3");
    }
    void sineClearsEvenWhenItCannotDraw()
    {
        QFETCH(WaveBoxes, input);
        const WavePlan plan = planWave(Waveform::Sine, input, 225);
        QVERIFY(plan.clears);
        QVERIFY(plan.strokes.isEmpty());

        Surface preview(kPreview);
        preview.line(QPointF(0, 0), QPointF(50, 50));
        drawWave(preview, plan);
        QCOMPARE(inkColumns(preview.image()), qMakePair(-1, -1));
    }

    void sineLimits()
    {
        // 4095 × 8 = 32760 still fits in 16 bits.
        QCOMPARE(planWave(Waveform::Sine, boxes("1", "1", "", "4095"), 225).strokes.first().size(),
            32761);
        // Zero or negative periods still take the one step the loop always makes.
        QCOMPARE(
            planWave(Waveform::Sine, boxes("1", "1", "", "-2"), 225).strokes.first().size(), 2);
        // i × f beyond the single-precision range ends the curve after the steps before it.
        const WavePlan huge = planWave(Waveform::Sine, boxes("1", "3e38", "", "3"), 225);
        QCOMPARE(huge.strokes.first().size(), 3);
    }

    void hugeAmplitudeStaysDrawable()
    {
        const WavePlan plan = planWave(Waveform::Sine, boxes("1e30", "5", "", "3"), 225);
        const QImage preview = drawn(plan);
        QCOMPARE(inkColumns(preview).first, 0);
        QVERIFY(isInk(preview, 0, 200)); // the steep first rise crosses the whole preview
    }

    void triangleToothWidthFollowsTheRoundedFrequency_data()
    {
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<double>("toothWidth");
        QTest::newRow("14 gives k = 1") << "14" << 50.0;
        QTest::newRow("15 gives k = 2") << "15" << 25.0;
        QTest::newRow("25 gives k = 2, half to even") << "25" << 25.0;
        QTest::newRow("35 gives k = 4, half to even") << "35" << 12.5;
        QTest::newRow("4.6 gives k = 0, 0.5 to even") << "4.6" << 0.0;
    }
    void triangleToothWidthFollowsTheRoundedFrequency()
    {
        QFETCH(QString, frequency);
        QFETCH(double, toothWidth);
        const WavePlan plan = planWave(Waveform::Triangle, boxes("20", frequency, "", "3"), 225);
        QVERIFY(plan.clears);
        if (toothWidth == 0) {
            QVERIFY(plan.strokes.isEmpty());
            return;
        }
        QCOMPARE(plan.strokes.size(), 4); // periods + 1 teeth
        const QPolygonF tooth = plan.strokes.at(1);
        QCOMPARE(tooth.size(), 3);
        QCOMPARE(tooth[0], QPointF(toothWidth, 90));
        QCOMPARE(tooth[1], QPointF(toothWidth * 1.5, 130));
        QCOMPARE(tooth[2], QPointF(toothWidth * 2, 90));
    }

    void triangleDrawsItsTeeth()
    {
        const QImage preview = drawn(planWave(Waveform::Triangle, boxes("20", "14", "", "1"), 225));
        QCOMPARE(inkColumns(preview), qMakePair(0, 100));
        QVERIFY(isInk(preview, 0, 90));
        QVERIFY(isInk(preview, 25, 130));
        QVERIFY(isInk(preview, 50, 90));
        QVERIFY(isInk(preview, 75, 130));
        QVERIFY(!isInk(preview, 25, 90));
    }

    void triangleAndSquareCount_data()
    {
        QTest::addColumn<int>("waveform");
        QTest::addColumn<QString>("periods");
        QTest::addColumn<int>("drawn");
        QTest::newRow("triangle MAX") << int(Waveform::Triangle) << "MAX" << 51;
        QTest::newRow("square MAX") << int(Waveform::Square) << "MAX" << 51;
        QTest::newRow("square 0") << int(Waveform::Square) << "0" << 1;
        QTest::newRow("square 2.5 rounds to 2") << int(Waveform::Square) << "2.5" << 3;
        QTest::newRow("triangle negative") << int(Waveform::Triangle) << "-1" << 0;
    }
    void triangleAndSquareCount()
    {
        QFETCH(int, waveform);
        QFETCH(QString, periods);
        QFETCH(int, drawn);
        const WavePlan plan = planWave(Waveform(waveform), boxes("20", "14", "50", periods), 225);
        QVERIFY(plan.clears);
        QCOMPARE(plan.strokes.size(), drawn);
    }

    void triangleAndSquareLeaveThePreviewOnBadInput_data()
    {
        QTest::addColumn<int>("waveform");
        QTest::addColumn<WaveBoxes>("input");
        QTest::newRow("triangle, load defaults")
            << int(Waveform::Triangle) << boxes("请输入幅度", "请输入频率", "方波占空比(%)", "");
        QTest::newRow("triangle, amplitude beyond 16 bits")
            << int(Waveform::Triangle) << boxes("40000", "14", "", "3");
        QTest::newRow("square, load defaults")
            << int(Waveform::Square) << boxes("请输入幅度", "请输入频率", "方波占空比(%)", "");
        QTest::newRow("square, no duty") << int(Waveform::Square) << boxes("20", "", "", "2");
        QTest::newRow("square, 20000 periods")
            << int(Waveform::Square) << boxes("20", "", "50", "20000");
    }
    void triangleAndSquareLeaveThePreviewOnBadInput()
    {
        QFETCH(int, waveform);
        QFETCH(WaveBoxes, input);
        const WavePlan plan = planWave(Waveform(waveform), input, 225);
        QVERIFY(!plan.clears);
        QVERIFY(plan.strokes.isEmpty());
    }

    void squareDutyFiftyTwoPeriods()
    {
        const WavePlan plan = planWave(Waveform::Square, boxes("20", "", "50", "2"), 225);
        QCOMPARE(plan.strokes.size(), 3);
        for (int p = 0; p < 3; ++p) {
            const double x0 = 20 * p;
            QCOMPARE(plan.strokes[p],
                QPolygonF({ QPointF(x0, 100), QPointF(x0 + 10, 100), QPointF(x0 + 10, 130),
                    QPointF(x0 + 20, 130), QPointF(x0 + 20, 100) }));
        }
        const QImage preview = drawn(plan);
        QCOMPARE(inkColumns(preview), qMakePair(0, 60));
        for (int x0 : { 0, 20, 40 }) {
            QVERIFY(isInk(preview, x0 + 5, 100)); // high for 10 pixels
            QVERIFY(!isInk(preview, x0 + 15, 100));
            QVERIFY(isInk(preview, x0 + 15, 130));
            QVERIFY(isInk(preview, x0 + 10, 115));
            QVERIFY(isInk(preview, x0 + 20, 115));
        }
    }

    void squareDutyIsSinglePrecision()
    {
        const WavePlan plan = planWave(Waveform::Square, boxes("0", "", "33", "0"), 225);
        QCOMPARE(plan.strokes.first()[1].x(), double(33.0f / 100.0f * 20.0f));
        // A low level beyond 16 bits ends the drawing after the first high segment.
        const WavePlan overflow = planWave(Waveform::Square, boxes("32700", "", "50", "2"), 225);
        QCOMPARE(overflow.strokes.size(), 1);
        QCOMPARE(overflow.strokes.first().size(), 2);
    }
};

QTEST_GUILESS_MAIN(WaveformTest)
#include "tst_waveform.moc"
