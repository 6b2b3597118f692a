#include "canvas/surface.h"
#include "figures/text_label.h"
#include "figures/wave_numbers.h"
#include "figures/wave_resize.h"

#include <QtTest>

class WaveResizeAndTextTest : public QObject
{
    Q_OBJECT

private slots:
    void leadingNumberIsLenient_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "225" << 225.0;
        QTest::newRow("blanks and tail") << "  300像素" << 300.0;
        QTest::newRow("fraction and exponent") << "1.5e2x" << 150.0;
        QTest::newRow("sign") << "-40" << -40.0;
        QTest::newRow("no number") << "高度" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("a lone e is no exponent") << "12e" << 12.0;
    }
    void leadingNumberIsLenient()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(leadingNumber(text), value);
    }

    void waveSizeNeedsADrawablePicture_data()
    {
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QSize>("size");
        QTest::newRow("numbers") << "100"
                                 << "300" << QSize(300, 100);
        QTest::newRow("halves to even") << "100.5"
                                        << "301.5" << QSize(302, 100);
        QTest::newRow("text reads as 0") << "abc"
                                         << "300" << QSize();
        QTest::newRow("negative") << "-5"
                                  << "300" << QSize();
        QTest::newRow("too large to allocate") << "100"
                                               << "100000" << QSize();
    }
    void waveSizeNeedsADrawablePicture()
    {
        QFETCH(QString, height);
        QFETCH(QString, width);
        QFETCH(QSize, size);
        QCOMPARE(waveSize(height, width).value_or(QSize()), size);
    }

    void stretchKeepsTheDrawingAndTheNewSize()
    {
        Surface preview(QSize(20, 10));
        preview.line(QPointF(0, 5), QPointF(19, 5));
        QVERIFY(stretchPreview(preview, QSize(40, 5)));
        QCOMPARE(preview.size(), QSize(40, 5));
        for (int x : { 0, 20, 39 })
            QCOMPARE(preview.image().pixel(x, 2), qRgb(0, 0, 0));
        QCOMPARE(preview.image().pixel(10, 0), qRgb(255, 255, 255));
        // The stretched drawing is the picture now: a clear brings it back, at the new size.
        preview.line(QPointF(0, 0), QPointF(39, 0));
        preview.clear();
        QCOMPARE(preview.image().pixel(10, 0), qRgb(255, 255, 255));
        QCOMPARE(preview.image().pixel(10, 2), qRgb(0, 0, 0));
        preview.removePicture();
        QCOMPARE(preview.size(), QSize(40, 5));
    }

    void pickedFontTakesFiveAttributes()
    {
        QFont current("DejaVu Sans", 9);
        QFont picked("DejaVu Serif", 20);
        picked.setBold(true);
        picked.setItalic(true);
        picked.setUnderline(true);
        picked.setStrikeOut(true);
        const QFont font = withPickedFont(current, picked);
        QCOMPARE(font.family(), QString("DejaVu Serif"));
        QVERIFY(font.bold() && font.italic() && font.underline());
        QVERIFY(!font.strikeOut());
        QCOMPARE(font.pointSizeF(), 20.0);
    }

    void labelPrintsAtTheCurrentPointAndTheCanvasKeepsTheFont()
    {
        Surface canvas(QSize(200, 100));
        canvas.setCurrentPoint(QPointF(100, 50));
        QFont font("DejaVu Sans", 20);
        font.setBold(true);
        printLabel(canvas, "Hi", font, QColor(255, 0, 0));
        QVERIFY(canvas.font().bold());
        QCOMPARE(canvas.font().pointSizeF(), 20.0);
        QCOMPARE(canvas.drawColour(), QColor(255, 0, 0));
        QRect ink;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                if (canvas.image().pixel(x, y) != qRgb(255, 255, 255)) {
                    QCOMPARE(QColor(canvas.image().pixel(x, y)).red() > 0, true);
                    ink |= QRect(x, y, 1, 1);
                }
        QVERIFY(!ink.isEmpty());
        QVERIFY(ink.left() >= 100 && ink.left() <= 104);
        QVERIFY(ink.top() >= 50 && ink.top() <= 60);

        const QImage before = canvas.image();
        printLabel(canvas, QString(), font, Qt::blue);
        QCOMPARE(canvas.image(), before);
    }
};

QTEST_MAIN(WaveResizeAndTextTest)
#include "tst_wave_resize_and_text.moc"
