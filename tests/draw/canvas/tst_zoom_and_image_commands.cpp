#include "ascii_image.h"
#include "canvas/image_commands.h"
#include "canvas/size_entry.h"
#include "canvas/zoom_view.h"

#include <QTest>

namespace {

// A 756 × 388 picture whose every pixel tells its place.
QImage gradient()
{
    QImage image(756, 388, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 64 + (y / 256) * 16));
    return image;
}

QRect inkedArea(const QImage &image)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != 0xffffff)
                area |= QRect(x, y, 1, 1);
    return area;
}

} // namespace

class TestZoomAndImageCommands : public QObject
{
    Q_OBJECT
private slots:
    void enlargeByTwoShowsTheTopLeftDoubled();
    void shrinkLeavesTheReducedPictureOnWhite_data();
    void shrinkLeavesTheReducedPictureOnWhite();
    void factorsStartAgainFromTheCanvas();
    void discardKeepsTheCanvas();
    void twoFlipsRestore();
    void flipsMirror();
    void imageSizeScalesAtTheTopLeft();
    void sizeEntries_data();
    void sizeEntries();
};

void TestZoomAndImageCommands::enlargeByTwoShowsTheTopLeftDoubled()
{
    Surface canvas;
    canvas.setPicture(gradient());
    ZoomView view;
    QVERIFY(view.prepare(canvas));
    view.enlarge(canvas, 2);
    QVERIFY(view.shown());
    view.apply(canvas);
    QVERIFY(!view.shown());
    QCOMPARE(canvas.size(), QSize(756, 388));
    const QImage original = gradient();
    for (const QPoint p : { QPoint(0, 0), QPoint(1, 1), QPoint(377, 193), QPoint(200, 50) }) {
        for (const QPoint d : { QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1) })
            QCOMPARE(canvas.image().pixel(p * 2 + d), original.pixel(p));
    }
}

void TestZoomAndImageCommands::shrinkLeavesTheReducedPictureOnWhite_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<QSize>("reduced");
    QTest::newRow("1.5") << 1.5 << QSize(504, 259);
    QTest::newRow("2") << 2.0 << QSize(378, 194);
}

void TestZoomAndImageCommands::shrinkLeavesTheReducedPictureOnWhite()
{
    QFETCH(double, factor);
    QFETCH(QSize, reduced);
    Surface canvas;
    canvas.setPicture(imageFromAscii(QStringList(388, QString(756, u'b'))));
    ZoomView view;
    QVERIFY(view.prepare(canvas));
    view.shrink(canvas, factor);
    view.apply(canvas);
    QCOMPARE(inkedArea(canvas.image()), QRect(QPoint(0, 0), reduced));
    QCOMPARE(countPixels(canvas.image(), qRgb(0, 0, 255)), reduced.width() * reduced.height());
}

void TestZoomAndImageCommands::factorsStartAgainFromTheCanvas()
{
    Surface canvas;
    canvas.setPicture(imageFromAscii(QStringList(388, QString(756, u'b'))));
    ZoomView view;
    QVERIFY(view.prepare(canvas));
    view.enlarge(canvas, 2);
    view.shrink(canvas, 2);
    QCOMPARE(inkedArea(view.image()), QRect(0, 0, 378, 194));
}

void TestZoomAndImageCommands::discardKeepsTheCanvas()
{
    Surface canvas;
    canvas.setPicture(gradient());
    ZoomView view;
    QVERIFY(view.prepare(canvas));
    view.shrink(canvas, 1.5);
    view.discard();
    QVERIFY(!view.shown());
    QCOMPARE(canvas.image(), gradient());
}

void TestZoomAndImageCommands::twoFlipsRestore()
{
    Surface canvas;
    canvas.setPicture(gradient());
    canvas.line(QPointF(10, 10), QPointF(300, 200));
    const QImage before = canvas.image();
    flipLeftRight(canvas);
    QVERIFY(canvas.image() != before);
    flipLeftRight(canvas);
    QCOMPARE(canvas.image(), before);
    flipTopBottom(canvas);
    flipTopBottom(canvas);
    QCOMPARE(canvas.image(), before);
}

void TestZoomAndImageCommands::flipsMirror()
{
    Surface canvas(QSize(4, 2));
    canvas.setPicture(imageFromAscii(art(R"(
            rb..
            ...y
        )")));
    flipLeftRight(canvas);
    QCOMPARE(asciiFromImage(canvas.image()), art(R"(
            ..br
            y...
        )"));
    flipTopBottom(canvas);
    QCOMPARE(asciiFromImage(canvas.image()), art(R"(
            y...
            ..br
        )"));
    // The flipped picture is the background: a clear does not bring the old one back.
    canvas.clear();
    QCOMPARE(asciiFromImage(canvas.image()), art(R"(
            y...
            ..br
        )"));
}

void TestZoomAndImageCommands::imageSizeScalesAtTheTopLeft()
{
    Surface canvas;
    canvas.setPicture(gradient());
    scaleImage(canvas, 756, 388);
    QCOMPARE(canvas.image(), gradient());

    Surface small(QSize(4, 2));
    small.setPicture(imageFromAscii(art(R"(
            rrbb
            rrbb
        )")));
    scaleImage(small, 2, 1);
    QCOMPARE(asciiFromImage(small.image()), art(R"(
            rb..
            ....
        )"));
    scaleImage(small, 8, 4);
    QCOMPARE(small.size(), QSize(4, 2));
    // The top-left quarter, doubled, fills the canvas.
    QCOMPARE(asciiFromImage(small.image()), art(R"(
            rrbb
            rrbb
        )"));
}

void TestZoomAndImageCommands::sizeEntries_data()
{
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("width");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("whole numbers") << "500"
                                   << "1000" << true;
    QTest::newRow("fractions") << "388.5"
                               << " 756 " << true;
    QTest::newRow("text") << "abc"
                          << "100" << false;
    QTest::newRow("number with text") << "100px"
                                      << "100" << false;
    QTest::newRow("empty") << ""
                           << "100" << false;
    QTest::newRow("zero") << "0"
                          << "100" << false;
    QTest::newRow("negative") << "100"
                              << "-5" << false;
    QTest::newRow("too large") << "100"
                               << "100000" << false;
}

void TestZoomAndImageCommands::sizeEntries()
{
    QFETCH(QString, height);
    QFETCH(QString, width);
    QFETCH(bool, accepted);
    const auto entry = parseSizeEntry(width, height);
    QCOMPARE(entry.has_value(), accepted);
    if (entry) {
        QCOMPARE(entry->height, height.toDouble());
        QCOMPARE(entry->width, width.trimmed().toDouble());
    }
}

QTEST_MAIN(TestZoomAndImageCommands)
#include "tst_zoom_and_image_commands.moc"
