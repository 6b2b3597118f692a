#include "canvas/line_widths.h"
#include "canvas/palette.h"
#include "canvas/side_panel.h"
#include "canvas/twips.h"

#include <QTest>

class TestWindowLayoutRules : public QObject
{
    Q_OBJECT
private slots:
    void lineWidthTable_data();
    void lineWidthTable();
    void sidePanelFollowsTheCanvas();
    void maximisedCanvas();
    void paletteColoursAtTheirCells_data();
    void paletteColoursAtTheirCells();
};

void TestWindowLayoutRules::lineWidthTable_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("entry");
    QTest::newRow("first") << 0 << "线宽 1";
    QTest::newRow("8") << 7 << "线宽 8";
    QTest::newRow("10 is width 9") << 8 << "线宽 10";
    QTest::newRow("32 is width 13") << 12 << "线宽 32";
    QTest::newRow("plain 2 is width 14") << 13 << "2";
    QTest::newRow("100 is width 112") << 111 << "100";
}

void TestWindowLayoutRules::lineWidthTable()
{
    QFETCH(int, position);
    QFETCH(QString, entry);
    QCOMPARE(lineWidthEntries().size(), 112);
    QCOMPARE(lineWidthEntries().at(position), entry);
}

void TestWindowLayoutRules::sidePanelFollowsTheCanvas()
{
    const SidePanel panel = sidePanelFor(QRect(8, 12, 1000, 500));
    QCOMPARE(panel.palette, QPoint(1018, 12));
    QCOMPARE(panel.swatchFrame, QPoint(1018, 252));
    QCOMPARE(panel.primarySwatch, QPoint(1026, 260));
    QCOMPARE(panel.zoomPanelLeft, 1018);
}

void TestWindowLayoutRules::maximisedCanvas()
{
    QCOMPARE(maximisedCanvasSize(QSize(15360, 11520)), QSize(888, 526));
    QCOMPARE(twipsPerPixel(96), 15.0);
}

void TestWindowLayoutRules::paletteColoursAtTheirCells_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("row 1 left") << QPoint(9, 8) << QColor(255, 255, 255);
    QTest::newRow("row 1 right") << QPoint(27, 8) << QColor(0, 0, 0);
    QTest::newRow("row 3 left top corner") << QPoint(3, 35) << QColor(255, 0, 0);
    QTest::newRow("row 7 right") << QPoint(33, 99) << QColor(0, 0, 128);
    QTest::newRow("row 10 right") << QPoint(25, 150) << QColor(0, 64, 64);
    QTest::newRow("row 14 left bottom corner") << QPoint(15, 222) << QColor(255, 128, 64);
    QTest::newRow("row 14 right") << QPoint(27, 216) << QColor(128, 64, 0);
}

void TestWindowLayoutRules::paletteColoursAtTheirCells()
{
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    const QImage palette = paletteImage();
    QCOMPARE(palette.size(), QSize(36, 227));
    QCOMPARE(QColor(palette.pixel(at)), colour);
    QCOMPARE(paletteColours().size(), 28);
    // Between the cells lies the window face.
    QCOMPARE(QColor(palette.pixel(18, 8)), QColor(212, 208, 200));
}

QTEST_MAIN(TestWindowLayoutRules)
#include "tst_window_layout_rules.moc"
