#include "ascii_image.h"
#include "canvas/image_commands.h"
#include "canvas/tool_machine.h"
#include "canvas/tools/eraser_tool.h"
#include "canvas/tools/polygon_tool.h"
#include "canvas/tools/selection_tool.h"
#include "canvas/tools/stamp_tool.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// A canvas with its history and tools, and mouse gestures to feed them.
struct Board
{
    explicit Board(QSize size = QSize(756, 388))
        : canvas(size)
        , tools(canvas, history)
    { }
    Board(const QStringList &picture)
        : Board(imageFromAscii(picture).size())
    {
        canvas.setPicture(imageFromAscii(picture));
    }

    void drag(QPointF from, QPointF to, Qt::MouseButton button = Qt::LeftButton, int steps = 4)
    {
        tools.press(from, button);
        for (int i = 1; i <= steps; ++i)
            tools.move(from + (to - from) * i / steps, button);
        tools.release(to, button);
    }
    void click(QPointF at, Qt::MouseButton button = Qt::LeftButton)
    {
        tools.press(at, button);
        tools.release(at, button);
    }
    QStringList ascii() const { return asciiFromImage(canvas.image()); }
    // The state of one tool, as the canvas widget paints it.
    template <typename T> const T &tool(Tool which) const
    {
        return dynamic_cast<const T &>(*tools.toolFor(which));
    }

    Surface canvas;
    UndoHistory history;
    ToolMachine tools;
};

} // namespace

class TestToolMachine : public QObject
{
    Q_OBJECT
private slots:
    void everyPressRecordsASnapshot();
    void fillOnAFreshCanvasCoversIt();
    void fillStopsOnlyAtTheLastShapeColour();
    void fillFromTheBorderColourDoesNothing();
    void shapesDraggedFromBottomRight_data();
    void shapesDraggedFromBottomRight();
    void shapeEndsAtTheLastMovement();
    void xorPreviewLeavesNoTrace();
    void circleIsCentredOnThePress();
    void rightButtonStrokesUseTheSecondaryColour();
    void eraserSquareFollowsTheWidthList_data();
    void eraserSquareFollowsTheWidthList();
    void eraserPaintsWhite();
    void polygonClosesOnDoubleClick();
    void doubleClickWithOtherToolsLeavesNoInk();
    void selectionRegionStartsAtThePressCorner();
    void cutLeavesWhiteAndSecondPastePutsWhite();
    void pickerReadsBothColours();
    void sprayAccumulatesAroundTheCentre();
    void choosingToolsSetsStatusAndWidth();
    void positionReadOut();
    void undoStepsBack();
    void undoBringsBackThePictureOfEveryPress();
    void undoTakesBackWholePictureCommands();
    void historyKeepsTheNewest101Presses();
    void stampLandsWhereItWasShown();
    void canvasMoveReportsTheDragDelta();
};

void TestToolMachine::everyPressRecordsASnapshot()
{
    Board board;
    board.click(QPointF(10, 10)); // no tool
    board.tools.chooseTool(Tool::Pen);
    board.click(QPointF(10, 10), Qt::MiddleButton);
    QCOMPARE(board.history.count(), 2);
}

void TestToolMachine::fillOnAFreshCanvasCoversIt()
{
    Board board;
    board.tools.setPrimaryColour(Qt::red);
    board.tools.chooseTool(Tool::Fill);
    board.click(QPointF(300, 200));
    QCOMPARE(countPixels(board.canvas.image(), qRgb(255, 0, 0)), 756 * 388);
}

void TestToolMachine::fillStopsOnlyAtTheLastShapeColour()
{
    Board board(QSize(14, 8));
    board.tools.chooseTool(Tool::Rectangle);
    board.drag(QPointF(1, 1), QPointF(6, 6));
    board.tools.setPrimaryColour(Qt::red);
    board.tools.chooseTool(Tool::Line);
    board.drag(QPointF(9, 0), QPointF(9, 7));
    QCOMPARE(board.tools.lastColour(), QColor(Qt::red));
    board.tools.setPrimaryColour(Qt::blue);
    board.tools.chooseTool(Tool::Fill);
    board.click(QPointF(2, 2)); // the seed is one pixel lower right: (3, 3)
    // The black outline is painted over; the red line holds.
    QCOMPARE(board.ascii(), QStringList(8, QStringLiteral("bbbbbbbbbr....")));
}

void TestToolMachine::fillFromTheBorderColourDoesNothing()
{
    Board board({ "......", ".#....", "......" });
    board.tools.setPrimaryColour(Qt::red);
    board.tools.chooseTool(Tool::Fill);
    board.click(QPointF(0, 0));
    QCOMPARE(board.ascii(), art(R"(
            ......
            .#....
            ......
        )"));
}

void TestToolMachine::shapesDraggedFromBottomRight_data()
{
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("rectangle") << Tool::Rectangle << art(R"(
                                       ........
                                       .#####..
                                       .#...#..
                                       .#####..
                                       ........
                                   )");
    QTest::newRow("line") << Tool::Line << art(R"(
                                  ........
                                  .##.....
                                  ...##...
                                  .....#..
                                  ........
                              )");
}

void TestToolMachine::shapesDraggedFromBottomRight()
{
    QFETCH(Tool, tool);
    QFETCH(QStringList, expected);
    Board board(QSize(8, 5));
    board.tools.chooseTool(tool);
    board.drag(QPointF(5, 3), QPointF(1, 1));
    QCOMPARE(board.ascii(), expected);
    QCOMPARE(board.canvas.drawMode(), Surface::DrawMode::Copy);
}

void TestToolMachine::shapeEndsAtTheLastMovement()
{
    Board board(QSize(8, 4));
    board.tools.chooseTool(Tool::Line);
    board.tools.press(QPointF(0, 1), Qt::LeftButton);
    board.tools.move(QPointF(4, 1), Qt::LeftButton);
    board.tools.release(QPointF(7, 3), Qt::LeftButton);
    QCOMPARE(board.ascii(), art(R"(
            ........
            #####...
            ........
            ........
        )"));
}

void TestToolMachine::xorPreviewLeavesNoTrace()
{
    // A drawing under the preview comes back as it was once the rectangle is finished.
    Board board({ "rrrrrrrrrr", "r........r", "r..bbbb..r", "r........r", "rrrrrrrrrr" });
    board.tools.setPrimaryColour(Qt::green);
    board.tools.chooseTool(Tool::Rectangle);
    board.tools.press(QPointF(1, 1), Qt::LeftButton);
    for (const QPointF p : { QPointF(9, 4), QPointF(6, 2), QPointF(8, 4), QPointF(4, 3) })
        board.tools.move(p, Qt::LeftButton);
    board.tools.release(QPointF(4, 3), Qt::LeftButton);
    QCOMPARE(board.ascii(), art(R"(
                rrrrrrrrrr
                rgggg....r
                rg.bgbb..r
                rgggg....r
                rrrrrrrrrr
            )"));
    QCOMPARE(board.tools.lastColour(), QColor(Qt::green));
}

void TestToolMachine::circleIsCentredOnThePress()
{
    Board board(QSize(40, 40));
    board.tools.chooseTool(Tool::Circle);
    board.tools.press(QPointF(20, 20), Qt::LeftButton);
    board.tools.move(QPointF(35, 20), Qt::LeftButton); // a larger preview, then back
    board.tools.move(QPointF(28, 20), Qt::LeftButton);
    board.tools.release(QPointF(20, 26), Qt::LeftButton); // radius 6 at release
    const QImage &image = board.canvas.image();
    QCOMPARE(QColor(image.pixel(26, 20)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(14, 20)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(20, 14)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(20, 26)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(28, 20)), QColor(Qt::white)); // the previews are gone
    QCOMPARE(QColor(image.pixel(35, 20)), QColor(Qt::white));
    QCOMPARE(board.history.count(), 1);
}

void TestToolMachine::rightButtonStrokesUseTheSecondaryColour()
{
    Board board({ "bbbbbb", "bbbbbb", "bbbbbb" });
    board.tools.chooseTool(Tool::Pen);
    board.drag(QPointF(0, 1), QPointF(5, 1), Qt::RightButton);
    QCOMPARE(board.ascii(), art(R"(
            bbbbbb
            ......
            bbbbbb
        )"));
    QCOMPARE(board.tools.lastColour(), QColor(Qt::white));
    // A click without movement draws nothing.
    board.click(QPointF(2, 0));
    QCOMPARE(board.ascii().first(), QStringLiteral("bbbbbb"));
}

void TestToolMachine::eraserSquareFollowsTheWidthList_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("side");
    QTest::newRow("first entry") << 0 << 10;
    QTest::newRow("position 3") << 3 << 40;
    QTest::newRow("last entry") << 111 << 1120;
}

void TestToolMachine::eraserSquareFollowsTheWidthList()
{
    QFETCH(int, position);
    QFETCH(int, side);
    Board board;
    board.tools.setWidthPosition(position);
    board.tools.chooseTool(Tool::Eraser);
    QSignalSpy cursors(&board.tools, &ToolMachine::cursorChanged);
    board.tools.press(QPointF(100, 100), Qt::LeftButton);
    QVERIFY(board.tool<EraserTool>(Tool::Eraser).squareVisible());
    board.tools.move(QPointF(200, 150), Qt::LeftButton);
    QCOMPARE(board.tool<EraserTool>(Tool::Eraser).square(),
        QRectF(200 - side / 2.0, 150 - side / 2.0, side, side));
    QCOMPARE(board.canvas.penWidth(), 7);
    board.tools.release(QPointF(200, 150), Qt::LeftButton);
    QVERIFY(!board.tool<EraserTool>(Tool::Eraser).squareVisible());
    QCOMPARE(board.canvas.penWidth(), position + 1);
    QCOMPARE(cursors.first().at(0).value<Qt::CursorShape>(), Qt::CrossCursor);
    QCOMPARE(cursors.last().at(0).value<Qt::CursorShape>(), Qt::ArrowCursor);
}

void TestToolMachine::eraserPaintsWhite()
{
    Board board(QSize(40, 40));
    board.tools.setPrimaryColour(Qt::red);
    board.tools.chooseTool(Tool::Fill);
    board.click(QPointF(0, 0));
    board.tools.chooseTool(Tool::Eraser); // square of 10
    board.tools.press(QPointF(20, 20), Qt::LeftButton);
    board.tools.move(QPointF(20, 20), Qt::LeftButton);
    board.tools.release(QPointF(20, 20), Qt::LeftButton);
    // 10 × 10 from (15, 15) plus 3 pixels of the width-7 pen on every side.
    const QImage &image = board.canvas.image();
    QCOMPARE(QColor(image.pixel(12, 20)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(11, 20)), QColor(Qt::red));
    QCOMPARE(QColor(image.pixel(28, 20)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(29, 20)), QColor(Qt::red));
    // Moving without a button moves the square only.
    board.tools.move(QPointF(5, 5), Qt::NoButton);
    QCOMPARE(QColor(image.pixel(5, 5)), QColor(Qt::red));
}

void TestToolMachine::polygonClosesOnDoubleClick()
{
    Board board(QSize(8, 6));
    board.tools.chooseTool(Tool::Polygon);
    board.click(QPointF(1, 1));
    QVERIFY(board.tool<PolygonTool>(Tool::Polygon).rubberVisible());
    board.click(QPointF(6, 1));
    board.tools.move(QPointF(3, 5), Qt::NoButton);
    QCOMPARE(board.tool<PolygonTool>(Tool::Polygon).rubberLine(), QLineF(6, 1, 3, 5));
    // A double-click arrives as press, release, double-click, release.
    board.click(QPointF(6, 4));
    board.tools.doubleClick(QPointF(6, 4));
    board.tools.release(QPointF(6, 4), Qt::LeftButton);
    QVERIFY(!board.tool<PolygonTool>(Tool::Polygon).rubberVisible());
    QCOMPARE(board.ascii(), art(R"(
                ........
                .######.
                ...#..#.
                ....###.
                ......#.
                ........
            )"));
}

void TestToolMachine::doubleClickWithOtherToolsLeavesNoInk()
{
    for (const ToolMachine::ToolBoxButton &button : Board(QSize(1, 1)).tools.toolBox()) {
        if (button.tool == Tool::Polygon)
            continue;
        Board board(QSize(40, 30));
        board.tools.setWidthPosition(7);
        board.tools.chooseTool(button.tool);
        // A double-click arrives as press, release, double-click, release.
        board.tools.press(QPointF(0, 0), Qt::LeftButton);
        board.tools.release(QPointF(0, 0), Qt::LeftButton);
        const QImage afterClick = board.canvas.image().copy();
        board.tools.doubleClick(QPointF(0, 0));
        board.tools.release(QPointF(0, 0), Qt::LeftButton);
        QVERIFY2(board.canvas.image() == afterClick, qPrintable(button.button.toolTip));
    }
}

void TestToolMachine::selectionRegionStartsAtThePressCorner()
{
    Board board({ "rrrr....", "rrrr....", "....bb..", "....bb.." });
    board.tools.chooseTool(Tool::Selection);
    board.tools.copy(); // nothing selected yet
    QVERIFY(board.tools.clipboard().isNull());
    board.drag(QPointF(4, 2), QPointF(0, 0));
    QCOMPARE(board.tools.selectionRegion(), QRect(4, 2, 4, 2));
    QCOMPARE(board.tool<SelectionTool>(Tool::Selection).edges()[0], QLineF(4, 2, 0, 2));
    QCOMPARE(board.tool<SelectionTool>(Tool::Selection).edges()[3], QLineF(0, 2, 0, 0));
    board.tools.copy();
    QCOMPARE(asciiFromImage(board.tools.clipboard()), art(R"(
            bb..
            bb..
        )"));
    QCOMPARE(board.history.count(), 1); // clipboard commands record nothing
}

void TestToolMachine::cutLeavesWhiteAndSecondPastePutsWhite()
{
    Board board({ "rr......", "rr......", "........" });
    board.tools.chooseTool(Tool::Selection);
    board.drag(QPointF(0, 0), QPointF(2, 2));
    board.tools.cut();
    QCOMPARE(board.ascii(), art(R"(
            ........
            ........
            ........
        )"));
    board.drag(QPointF(4, 0), QPointF(6, 2));
    board.tools.paste();
    QCOMPARE(board.ascii(), art(R"(
            ....rr..
            ....rr..
            ........
        )"));
    board.canvas.setPicture(imageFromAscii(art(R"(
            bbbbbbbb
            bbbbbbbb
            bbbbbbbb
        )")));
    board.tools.paste();
    QCOMPARE(board.ascii(), art(R"(
            bbbb..bb
            bbbb..bb
            bbbbbbbb
        )"));
}

void TestToolMachine::pickerReadsBothColours()
{
    Board board({ "rg", "by" });
    board.tools.chooseTool(Tool::Picker);
    board.click(QPointF(1, 0), Qt::LeftButton);
    board.click(QPointF(0.4, 1.4), Qt::RightButton);
    QCOMPARE(board.tools.primaryColour(), QColor(Qt::green));
    QCOMPARE(board.tools.secondaryColour(), QColor(Qt::blue));
}

void TestToolMachine::sprayAccumulatesAroundTheCentre()
{
    Board board(QSize(100, 100));
    board.tools.setRandomSeed(7);
    board.tools.setWidthPosition(5);
    board.tools.chooseTool(Tool::Spray);
    board.tools.press(QPointF(50, 50), Qt::LeftButton);
    QVERIFY(board.tools.spraying());
    board.tools.sprayTick();
    const int afterOne = countPixels(board.canvas.image(), qRgb(0, 0, 0));
    QCOMPARE(board.canvas.penWidth(), 1);
    for (int i = 0; i < 20; ++i)
        board.tools.sprayTick();
    const int afterMany = countPixels(board.canvas.image(), qRgb(0, 0, 0));
    QVERIFY(afterOne > 0 && afterOne <= 49);
    QVERIFY(afterMany > afterOne);
    const QImage inside = board.canvas.image().copy(35, 35, 31, 31);
    QCOMPARE(countPixels(inside, qRgb(0, 0, 0)), afterMany);
    board.tools.release(QPointF(50, 50), Qt::LeftButton);
    QVERIFY(!board.tools.spraying());
}

void TestToolMachine::choosingToolsSetsStatusAndWidth()
{
    Board board;
    QSignalSpy status(&board.tools, &ToolMachine::statusTextChanged);
    board.tools.setWidthPosition(9);
    board.tools.chooseTool(Tool::Selection);
    QCOMPARE(board.tools.tool(), Tool::Selection);
    QCOMPARE(status.last().at(0).toString(), QStringLiteral("选择剪切、粘贴的区域"));
    QCOMPARE(board.canvas.penWidth(), 10);
    board.tools.chooseTool(Tool::Pen);
    QCOMPARE(board.tools.widthPosition(), 0);
    QCOMPARE(board.canvas.penWidth(), 1);
    board.tools.chooseMove();
    QCOMPARE(board.tools.tool(), Tool::Move);
    QCOMPARE(status.count(), 2); // the move keeps the status text
}

void TestToolMachine::positionReadOut()
{
    QCOMPARE(ToolMachine::positionText(QPointF(12, 7)), QStringLiteral("当前鼠标位置 X=12，Y=7"));
    QCOMPARE(
        ToolMachine::positionText(QPointF(0.5, 300)), QStringLiteral("当前鼠标位置 X=0.5，Y=300"));
}

void TestToolMachine::undoStepsBack()
{
    Board board(QSize(10, 3));
    board.tools.undo(); // nothing to undo at start
    QCOMPARE(countPixels(board.canvas.image(), qRgb(255, 255, 255)), 30);
    board.tools.chooseTool(Tool::Pen);
    board.drag(QPointF(0, 0), QPointF(9, 0));
    board.tools.setPrimaryColour(Qt::red);
    board.drag(QPointF(0, 2), QPointF(9, 2));
    board.tools.undo();
    QCOMPARE(board.ascii(), art(R"(
            ##########
            ..........
            ..........
        )"));
    QCOMPARE(board.tools.tool(), Tool::Pen);
    QCOMPARE(board.tools.primaryColour(), QColor(Qt::red));
    board.tools.undo();
    QCOMPARE(countPixels(board.canvas.image(), qRgb(255, 255, 255)), 30);
}

void TestToolMachine::undoBringsBackThePictureOfEveryPress()
{
    Board board(QSize(300, 200));
    QList<QImage> before;
    const auto drag = [&](QPointF from, QPointF to) {
        before.append(board.canvas.image());
        board.drag(from, to);
    };
    board.tools.chooseTool(Tool::Pen);
    board.tools.setWidthPosition(9);
    drag(QPointF(10, 10), QPointF(40, 20));
    // Between presses the other windows draw too: a text whose glyphs reach beyond their
    // advance, and a picture.
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(120);
    font.setItalic(true);
    board.canvas.setFont(font);
    board.canvas.setCurrentPoint(QPointF(100, 30));
    board.canvas.printText(QStringLiteral("jf"));
    board.tools.chooseTool(Tool::Circle);
    drag(QPointF(150, 100), QPointF(190, 100));
    QImage block(30, 30, QImage::Format_RGB32);
    block.fill(Qt::blue);
    board.canvas.paintPicture(block, QPointF(200, 20));
    board.tools.chooseTool(Tool::Fill);
    board.tools.setPrimaryColour(Qt::green);
    drag(QPointF(5, 190), QPointF(5, 190));
    board.tools.undo();
    QCOMPARE(board.canvas.image(), before.takeLast());
    board.tools.chooseTool(Tool::Rectangle);
    drag(QPointF(20, 20), QPointF(280, 180));
    while (!before.isEmpty()) {
        board.tools.undo();
        QCOMPARE(board.canvas.image(), before.takeLast());
    }
}

void TestToolMachine::undoTakesBackWholePictureCommands()
{
    Board board(QSize(150, 100));
    board.tools.chooseTool(Tool::Pen);
    board.tools.setWidthPosition(4);
    QList<QImage> before;
    // Each press begins a step; the commands between presses belong to it.
    const std::function<void()> commands[] = {
        [&] { flipLeftRight(board.canvas); },
        [&] { flipTopBottom(board.canvas); },
        [&] { scaleImage(board.canvas, 40, 30); },
        [&] { QVERIFY(board.canvas.resize(QSize(200, 120))); },
        [&] { QVERIFY(board.canvas.resize(QSize(150, 100))); },
        [&] { board.canvas.removePicture(); },
    };
    for (int i = 0; i < 6; ++i) {
        before.append(board.canvas.image().copy());
        board.drag(QPointF(10 + i * 20, 10), QPointF(30 + i * 20, 80));
        commands[i]();
    }
    while (!before.isEmpty()) {
        board.tools.undo();
        // Undo keeps the canvas's size, with the picture of the press at its top-left corner.
        const QImage expected = before.takeLast();
        const QRect common = expected.rect() & board.canvas.rect();
        QCOMPARE(board.canvas.image().copy(common), expected.copy(common));
    }
    QCOMPARE(board.history.count(), 0);
}

void TestToolMachine::historyKeepsTheNewest101Presses()
{
    Board board(QSize(200, 100));
    board.tools.chooseTool(Tool::Pen);
    QImage afterFirst;
    for (int i = 0; i < 120; ++i) {
        board.drag(QPointF(i, 0), QPointF(i, 99));
        if (i == 18)
            afterFirst = board.canvas.image().copy();
    }
    QCOMPARE(board.history.count(), 101);
    for (int i = 0; i < 101; ++i)
        board.tools.undo();
    QCOMPARE(board.canvas.image(), afterFirst);
}

void TestToolMachine::stampLandsWhereItWasShown()
{
    Board board(QSize(300, 200));
    board.tools.chooseStamp();
    QCOMPARE(board.tools.tool(), Tool::Stamp);
    QVERIFY(board.tool<StampTool>(Tool::Stamp).visible());
    QImage symbol(95, 24, QImage::Format_RGB32);
    symbol.fill(Qt::white);
    for (int x = 12; x <= 78; ++x)
        symbol.setPixel(x, 12, qRgb(0, 0, 0));
    board.tools.armStamp(symbol);
    QVERIFY(board.tools.placing());
    QCOMPARE(board.tool<StampTool>(Tool::Stamp).stamp().size(), QSize(95, 95));
    board.tools.move(QPointF(150.4, 100.6), Qt::NoButton);
    QCOMPARE(board.tool<StampTool>(Tool::Stamp).rect().topLeft(), QPoint(100, 51));
    // A press beside the stamp records a snapshot only.
    board.tools.press(QPointF(10, 190), Qt::LeftButton);
    QCOMPARE(countPixels(board.canvas.image(), qRgb(0, 0, 0)), 0);
    // Over the stamp the pointer no longer moves it; a press there prints it.
    board.tools.move(QPointF(120, 60), Qt::NoButton);
    QCOMPARE(board.tool<StampTool>(Tool::Stamp).rect().topLeft(), QPoint(100, 51));
    board.tools.press(QPointF(120, 60), Qt::LeftButton);
    QCOMPARE(board.history.count(), 2);
    // The symbol's line, x 12 to 78.
    QCOMPARE(countPixels(board.canvas.image(), qRgb(0, 0, 0)), 67);
    QCOMPARE(QColor(board.canvas.image().pixel(112, 63)), QColor(Qt::black));
    QVERIFY(!board.tools.placing());
    QVERIFY(!board.tool<StampTool>(Tool::Stamp).visible());

    // A stamp left unused does not stay on the canvas once another tool is chosen: presses
    // where it hung reach the canvas again.
    board.tools.chooseStamp();
    board.tools.armStamp(symbol);
    board.tools.chooseTool(Tool::Pen);
    QVERIFY(!board.tool<StampTool>(Tool::Stamp).visible());
    QVERIFY(!board.tools.placing());
    board.drag(QPointF(110, 70), QPointF(130, 70));
    QCOMPARE(QColor(board.canvas.image().pixel(120, 70)), QColor(Qt::black));
}

void TestToolMachine::canvasMoveReportsTheDragDelta()
{
    Board board;
    board.tools.chooseMove();
    QSignalSpy moved(&board.tools, &ToolMachine::canvasMoveRequested);
    board.tools.press(QPointF(10, 10), Qt::LeftButton);
    board.tools.move(QPointF(15, 7), Qt::LeftButton);
    board.tools.release(QPointF(15, 7), Qt::LeftButton);
    board.tools.move(QPointF(30, 30), Qt::NoButton);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.first().at(0).toPointF(), QPointF(5, -3));
    QCOMPARE(board.tools.tool(), Tool::Move);
}

QTEST_MAIN(TestToolMachine)
#include "tst_tool_machine.moc"
