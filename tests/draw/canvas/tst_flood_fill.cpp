#include "ascii_image.h"
#include "canvas/flood_fill.h"

#include <QRandomGenerator>
#include <QTest>

#include <set>
#include <vector>

namespace {

// The fill by its definition, a pixel at a time: what the fast fill must paint.
QImage referenceFill(QImage image, QPoint seed, QRgb border, QRgb fill)
{
    const auto isBorder
        = [&](QPoint p) { return (image.pixel(p) & 0xffffff) == (border & 0xffffff); };
    if (!image.rect().contains(seed) || isBorder(seed))
        return image;
    std::vector<quint8> seen(size_t(image.width()) * image.height(), 0);
    std::vector<QPoint> todo { seed };
    seen[size_t(seed.y()) * image.width() + seed.x()] = 1;
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        image.setPixel(p, fill);
        for (const QPoint step : { QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1) }) {
            const QPoint next = p + step;
            if (!image.rect().contains(next) || isBorder(next))
                continue;
            quint8 &mark = seen[size_t(next.y()) * image.width() + next.x()];
            if (!mark) {
                mark = 1;
                todo.push_back(next);
            }
        }
    }
    return image;
}

} // namespace

class TestFloodFill : public QObject
{
    Q_OBJECT
private slots:
    void fillsUpToBorder_data();
    void fillsUpToBorder();
    void largeRegionsFillWhole();
    void randomPicturesFillAsDefinedAndAnnounceTheirTiles_data();
    void randomPicturesFillAsDefinedAndAnnounceTheirTiles();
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

void TestFloodFill::randomPicturesFillAsDefinedAndAnnounceTheirTiles_data()
{
    QTest::addColumn<int>("borderPercent");
    QTest::addColumn<quint32>("seed");
    // Sparse borders give wide regions with holes; dense ones winding corridors with U-turns.
    // Some pixels already have the fill colour.
    for (const int percent : { 10, 35, 45 })
        for (const quint32 seed : { 1u, 2u, 3u })
            QTest::addRow("%d %% border, picture %u", percent, seed) << percent << seed;
}

void TestFloodFill::randomPicturesFillAsDefinedAndAnnounceTheirTiles()
{
    QFETCH(int, borderPercent);
    QFETCH(quint32, seed);
    const QRgb border = qRgb(0, 0, 0), fill = qRgb(255, 0, 0);
    const QRgb others[] = { qRgb(255, 255, 255), fill, qRgb(0, 128, 0) };
    QRandomGenerator random(seed);
    QImage image(150, 70, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y,
                int(random.bounded(100)) < borderPercent ? border : others[random.bounded(3)]);
    QPoint start(75, 35);
    image.setPixel(start, qRgb(255, 255, 255));
    const QImage before = image;
    const QImage expected = referenceFill(image, start, border, fill);

    constexpr int kTile = 16;
    std::multiset<std::pair<int, int>> announced;
    const QRect area = borderFill(image, start, border, fill, kTile, [&](const QRect &tile) {
        announced.insert({ tile.x() / kTile, tile.y() / kTile });
        QCOMPARE(tile, QRect(tile.x(), tile.y(), kTile, kTile) & image.rect());
        // Announced before the fill paints in it: the tile is as it was.
        QCOMPARE(image.copy(tile), before.copy(tile));
    });
    QCOMPARE(image, expected);
    // Every tile holding a painted pixel was announced, once.
    const QRgb marker = qRgb(1, 2, 3);
    const QImage region = referenceFill(before, start, border, marker);
    QRect painted;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (region.pixel(x, y) != marker)
                continue;
            painted |= QRect(x, y, 1, 1);
            QCOMPARE(announced.count({ x / kTile, y / kTile }), size_t(1));
        }
    }
    QCOMPARE(area, painted);
}

QTEST_GUILESS_MAIN(TestFloodFill)
#include "tst_flood_fill.moc"
