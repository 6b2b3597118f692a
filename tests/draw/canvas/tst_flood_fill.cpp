#include "ascii_image.h"
#include "canvas/flood_fill.h"

#include <QTest>

class TestFloodFill : public QObject
{
    Q_OBJECT
private slots:
    void fillsUpToBorder_data();
    void fillsUpToBorder();
    void largeRegionsFillWhole();
};

void TestFloodFill::fillsUpToBorder_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QPoint>("seed");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QRect>("changed");

    // '#' is the border colour, 'r' the fill.
    QTest::newRow("enclosed room") << art(R"(
            ............
            ..######....
            ..#....#....
            ..#....#....
            ..######....
            ............
        )") << QPoint(4, 2) << art(R"(
                                           ............
                                           ..######....
                                           ..#rrrr#....
                                           ..#rrrr#....
                                           ..######....
                                           ............
                                       )")
                                   << QRect(3, 2, 4, 2);
    QTest::newRow("a diagonal border holds") << art(R"(
                ...#....
                ..#.....
                .#......
                #.......
            )") << QPoint(0, 0) << art(R"(
                rrr#....
                rr#.....
                r#......
                #.......
            )") << QRect(0, 0, 3, 3);
    // Other colours than the border are painted over, also the fill colour itself, and the
    // fill does not stop or loop on pixels that already have it.
    QTest::newRow("crosses other colours") << art(R"(
                #########
                #.gr.b..#
                #rrrrrr.#
                #.y.r...#
                #########
            )") << QPoint(1, 1) << art(R"(
                #########
                #rrrrrrr#
                #rrrrrrr#
                #rrrrrrr#
                #########
            )") << QRect(1, 1, 7, 3);
    QTest::newRow("seed on the border paints nothing") << art(R"(
                ..#..
                ..#..
            )") << QPoint(2, 1) << art(R"(
                ..#..
                ..#..
            )") << QRect();
    QTest::newRow("seed outside paints nothing") << art(R"(
                ...
                ...
            )") << QPoint(3, 0) << art(R"(
                ...
                ...
            )") << QRect();
    QTest::newRow("winding corridor") << art(R"(
            #########
            #...#...#
            #.#.#.#.#
            #.#...#.#
            #.#####.#
            #.......#
            #########
        )") << QPoint(3, 1) << art(R"(
                                              #########
                                              #rrr#rrr#
                                              #r#r#r#r#
                                              #r#rrr#r#
                                              #r#####r#
                                              #rrrrrrr#
                                              #########
                                          )")
                                      << QRect(1, 1, 7, 5);
}

void TestFloodFill::fillsUpToBorder()
{
    QFETCH(QStringList, before);
    QFETCH(QPoint, seed);
    QFETCH(QStringList, after);
    QFETCH(QRect, changed);

    QImage image = imageFromAscii(before);
    const QRect area = borderFill(image, seed, qRgb(0, 0, 0), qRgb(255, 0, 0));
    QCOMPARE(asciiFromImage(image), after);
    QCOMPARE(area, changed);
}

void TestFloodFill::largeRegionsFillWhole()
{
    // Every row of a comb is reached through its spine, one span at a time.
    QImage image(1000, 700, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 1; y < 700; y += 2)
        for (int x = 1; x < 1000; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    const QRect area = borderFill(image, QPoint(999, 0), qRgb(0, 0, 0), qRgb(0, 0, 255));
    QCOMPARE(area, QRect(0, 0, 1000, 700));
    QCOMPARE(countPixels(image, qRgb(255, 255, 255)), 0);
    QCOMPARE(countPixels(image, qRgb(0, 0, 255)), 1000 * 350 + 350);
}

QTEST_GUILESS_MAIN(TestFloodFill)
#include "tst_flood_fill.moc"
