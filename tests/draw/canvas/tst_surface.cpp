#include "ascii_image.h"
#include "canvas/surface.h"

#include <QSignalSpy>
#include <QTest>

class TestSurface : public QObject
{
    Q_OBJECT
private slots:
    void linesIncludeBothEnds();
    void xorTwiceRestores();
    void wideFilledBoxExtendsByHalfThePen();
    void pictureUnderDrawing();
    void resizeKeepsTopLeft();
    void negativeSizesMirror();
    void transparentCopySkipsWhite();
    void shrinkingKeepsThinDarkLines();
    void colourReadsOutsideGiveNothing();
    void roundRectOutlineLeavesInside();
    void textStartsAtCurrentPoint();
    void changesAreSignalled();
};

void TestSurface::linesIncludeBothEnds()
{
    Surface surface(QSize(8, 6));
    surface.line(QPointF(1, 1), QPointF(5, 1));
    // Corners given bottom-right first draw the same box.
    surface.line(QPointF(5, 4), QPointF(1, 2), Surface::LineForm::Box);
    QCOMPARE(asciiFromImage(surface.image()), art(R"(
                ........
                .#####..
                .#####..
                .#...#..
                .#####..
                ........
            )"));
    QCOMPARE(surface.currentPoint(), QPointF(1, 2));
}

void TestSurface::xorTwiceRestores()
{
    Surface surface(QSize(6, 4));
    surface.setPicture(imageFromAscii(art(R"(
            ..##..
            rr##bb
            ......
            ######
        )")));
    const QImage before = surface.image();
    surface.setDrawMode(Surface::DrawMode::Xor);
    surface.line(QPointF(0, 0), QPointF(5, 3), QColor(0, 255, 255), Surface::LineForm::Box);
    QVERIFY(surface.image() != before);
    QCOMPARE(QColor(surface.image().pixel(0, 1)), QColor(255, 255, 255)); // red ^ cyan
    surface.line(QPointF(0, 0), QPointF(5, 3), QColor(0, 255, 255), Surface::LineForm::Box);
    QCOMPARE(surface.image(), before);
}

void TestSurface::wideFilledBoxExtendsByHalfThePen()
{
    Surface surface(QSize(24, 24));
    surface.setPenWidth(7);
    surface.line(QPointF(8, 8), QPointF(14, 14), Qt::black, Surface::LineForm::FilledBox);
    // 3 pixels of pen on each side; the corners are rounded by the pen's round joins.
    const QImage &image = surface.image();
    QCOMPARE(QColor(image.pixel(5, 11)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(4, 11)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(17, 11)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(18, 11)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(11, 5)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(11, 17)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(5, 5)), QColor(Qt::white));
    // 7 + 2 × 3 pixels a side, less the three pixels each round join leaves off a corner.
    QCOMPARE(countPixels(image, qRgb(0, 0, 0)), 13 * 13 - 4 * 3);
}

void TestSurface::pictureUnderDrawing()
{
    Surface surface(QSize(5, 3));
    surface.setPicture(imageFromAscii(art(R"(
            rr
            rr
        )")));
    surface.line(QPointF(4, 0), QPointF(4, 2));
    QCOMPARE(asciiFromImage(surface.image()), art(R"(
            rr..#
            rr..#
            ....#
        )"));
    surface.clear();
    QCOMPARE(asciiFromImage(surface.image()), art(R"(
            rr...
            rr...
            .....
        )"));
    surface.removePicture();
    QCOMPARE(countPixels(surface.image(), qRgb(255, 255, 255)), 15);
}

void TestSurface::resizeKeepsTopLeft()
{
    Surface surface(QSize(3, 2));
    surface.line(QPointF(0, 0), QPointF(2, 1), Surface::LineForm::FilledBox);
    QVERIFY(surface.resize(QSize(4, 3)));
    QCOMPARE(asciiFromImage(surface.image()), art(R"(
            ###.
            ###.
            ....
        )"));
    QVERIFY(surface.resize(QSize(2, 1)));
    QCOMPARE(asciiFromImage(surface.image()), (QStringList { "##" }));
}

void TestSurface::negativeSizesMirror()
{
    const QImage picture = imageFromAscii(art(R"(
            r#..
            ...b
        )"));
    Surface surface(QSize(4, 2));
    surface.paintPicture(picture, QPointF(4, 0), QSizeF(-4, 2));
    QCOMPARE(asciiFromImage(surface.image()), art(R"(
            ..#r
            b...
        )"));
    surface.paintPicture(picture, QPointF(0, 2), QSizeF(4, -2));
    QCOMPARE(asciiFromImage(surface.image()), art(R"(
            ...b
            r#..
        )"));
    // A part of the picture, stretched.
    surface.paintPicture(picture, QPointF(0, 0), QSizeF(4, 2), QRectF(0, 0, 2, 1));
    QCOMPARE(asciiFromImage(surface.image()), art(R"(
            rr##
            rr##
        )"));
}

void TestSurface::transparentCopySkipsWhite()
{
    Surface surface(QSize(5, 3));
    surface.setPicture(imageFromAscii(art(R"(
            rrrrr
            rrrrr
            rrrrr
        )")));
    surface.transparentCopy(imageFromAscii(art(R"(
            .#.
            #.#
        )")),
        QRect(0, 0, 3, 2), QPoint(3, 2));
    QCOMPARE(asciiFromImage(surface.image()), art(R"(
            rrrrr
            rrrrr
            rrrr#
        )"));
}

void TestSurface::shrinkingKeepsThinDarkLines()
{
    const QImage source = imageFromAscii(art(R"(
            ...#....
            ...#....
            ...#....
            ...#....
        )"));
    Surface surface(QSize(4, 2));
    surface.stretchCopy(source, source.rect(), QRect(0, 0, 4, 2));
    QCOMPARE(asciiFromImage(surface.image()), art(R"(
            .#..
            .#..
        )"));
    // Enlarging repeats pixels; the surface's own image may be the source.
    surface.stretchCopy(surface.image(), QRect(0, 0, 2, 1), QRect(0, 0, 4, 2));
    QCOMPARE(asciiFromImage(surface.image()), art(R"(
            ..##
            ..##
        )"));
}

void TestSurface::colourReadsOutsideGiveNothing()
{
    Surface surface(QSize(4, 4));
    surface.setPixel(QPointF(2.5, 1.4), Qt::red); // rounds half to even: (2, 1)
    QCOMPARE(surface.pixel(QPoint(2, 1)), std::optional<QColor>(QColor(Qt::red)));
    QCOMPARE(surface.point(QPointF(2.4, 0.6)), std::optional<QColor>(QColor(Qt::red)));
    QVERIFY(!surface.pixel(QPoint(4, 0)));
    QVERIFY(!surface.point(QPointF(-1, 0)));
}

void TestSurface::roundRectOutlineLeavesInside()
{
    Surface surface(QSize(40, 30));
    surface.setPicture(imageFromAscii(QStringList(30, QString(40, u'r'))));
    surface.setDrawColour(Qt::black);
    surface.roundRect(QPoint(35, 25), QPoint(5, 3));
    const QImage &image = surface.image();
    // The right and bottom corners lie outside the outline; straight edges between the
    // 20 × 20 corner ellipses; corners cut; the inside untouched.
    QCOMPARE(QColor(image.pixel(20, 3)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(20, 24)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(5, 14)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(34, 14)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(35, 14)), QColor(Qt::red));
    QCOMPARE(QColor(image.pixel(5, 3)), QColor(Qt::red));
    QCOMPARE(QColor(image.pixel(20, 14)), QColor(Qt::red));
    // Symmetric left to right and top to bottom.
    QImage inner = image.copy(5, 3, 30, 22);
    QCOMPARE(inner.mirrored(true, false), inner);
    QCOMPARE(inner.mirrored(false, true), inner);
}

void TestSurface::textStartsAtCurrentPoint()
{
    Surface surface(QSize(200, 80));
    surface.setPicture(imageFromAscii(QStringList(80, QString(200, u'y'))));
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(20);
    surface.setFont(font);
    surface.setDrawColour(Qt::blue);
    surface.setCurrentPoint(QPointF(100, 50));
    surface.printText(QString());
    QCOMPARE(countPixels(surface.image(), qRgb(255, 255, 0)), 200 * 80);
    surface.printText(QStringLiteral("电阻R"));
    QRect inked;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 200; ++x)
            if (surface.image().pixel(x, y) != qRgb(255, 255, 0))
                inked |= QRect(x, y, 1, 1);
    QVERIFY(inked.left() >= 100 && inked.left() <= 103);
    QVERIFY(inked.top() >= 50 && inked.top() <= 56);
    // Transparent background: no box around the letters.
    QCOMPARE(QColor(surface.image().pixel(100, 50)), QColor(255, 255, 0));
    QVERIFY(countPixels(surface.image(), qRgb(0, 0, 255)) > 20);
}

void TestSurface::changesAreSignalled()
{
    Surface surface(QSize(50, 50));
    QSignalSpy spy(&surface, &Surface::changed);
    surface.line(QPointF(10, 10), QPointF(20, 12));
    QCOMPARE(spy.count(), 1);
    const QRect area = spy.takeFirst().at(0).toRect();
    QVERIFY(area.contains(QRect(10, 10, 11, 3)));
    QVERIFY(area.width() < 20);
    surface.floodFill(QPoint(0, 0), Qt::black, Qt::red);
    QCOMPARE(spy.takeFirst().at(0).toRect(), QRect(0, 0, 50, 50));
}

QTEST_MAIN(TestSurface)
#include "tst_surface.moc"
