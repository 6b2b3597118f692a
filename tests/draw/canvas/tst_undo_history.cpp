#include "canvas/surface.h"
#include "canvas/undo_history.h"

#include <QTest>

#include <sys/resource.h>

class TestUndoHistory : public QObject
{
    Q_OBJECT
private slots:
    void undoesEveryStepOfTheCapacity();
    void overflowDropsTheOldest();
    void picturesOfOtherSizesComeBackWhole();
    void smallChangesCostLittle();
    void budgetDropsTheOldestButNeverTheNewest();
    void failedEnlargementKeepsTheDrawing();
};

namespace {

// A canvas with its history; each step marks its number in the colour of one pixel and draws a
// stroke somewhere.
struct Recorded
{
    explicit Recorded(QSize size = QSize(300, 200))
        : canvas(size)
    {
        canvas.setUndoHistory(&history);
    }
    void step(int n)
    {
        history.beginStep(canvas.size());
        canvas.setPixel(QPointF(0, 0), QColor(n, 0, 0));
        canvas.setPixel(
            QPointF((n * 37) % canvas.width(), (n * 11) % canvas.height()), QColor(0, n, 0));
    }

    UndoHistory history;
    Surface canvas;
};

} // namespace

void TestUndoHistory::undoesEveryStepOfTheCapacity()
{
    Recorded r;
    QList<QImage> before;
    for (int n = 0; n < UndoHistory::kCapacity; ++n) {
        before.append(r.canvas.image().copy());
        r.step(n + 1);
    }
    QCOMPARE(r.history.count(), 101);
    while (!before.isEmpty()) {
        QVERIFY(r.canvas.undo());
        QCOMPARE(r.canvas.image(), before.takeLast());
    }
    QVERIFY(!r.canvas.undo());
    QCOMPARE(r.history.count(), 0);
    QCOMPARE(r.history.bytes(), 0);
}

void TestUndoHistory::overflowDropsTheOldest()
{
    Recorded r;
    QImage afterFirst;
    for (int n = 0; n < 102; ++n) {
        r.step(n + 1);
        if (n == 0)
            afterFirst = r.canvas.image().copy();
    }
    QCOMPARE(r.history.count(), 101);
    int undone = 0;
    while (r.canvas.undo())
        ++undone;
    QCOMPARE(undone, 101);
    // The first step is gone: its stroke stays.
    QCOMPARE(r.canvas.image(), afterFirst);
}

void TestUndoHistory::picturesOfOtherSizesComeBackWhole()
{
    Recorded r(QSize(40, 30));
    r.step(1);
    const QImage small = r.canvas.image().copy();
    r.history.beginStep(r.canvas.size());
    QVERIFY(r.canvas.resize(QSize(90, 10)));
    r.step(2);
    const QImage wide = r.canvas.image().copy();
    r.history.beginStep(r.canvas.size());
    QVERIFY(r.canvas.resize(QSize(40, 30)));
    r.canvas.setPixel(QPointF(39, 29), Qt::blue);

    // Undo keeps the canvas's size, with the older picture at its top-left corner on white.
    QVERIFY(r.canvas.undo());
    QCOMPARE(r.canvas.size(), QSize(40, 30));
    QImage expected(40, 30, QImage::Format_RGB32);
    expected.fill(Qt::white);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 10; ++y)
            expected.setPixel(x, y, wide.pixel(x, y));
    QCOMPARE(r.canvas.image().convertToFormat(QImage::Format_RGB32), expected);
    QVERIFY(r.canvas.undo());
    QVERIFY(r.canvas.undo());
    QCOMPARE(r.canvas.image().copy(0, 0, 40, 10), small.copy(0, 0, 40, 10));
    QVERIFY(r.canvas.undo());
}

void TestUndoHistory::smallChangesCostLittle()
{
    Recorded r(QSize(2000, 1500));
    for (int n = 0; n < 50; ++n) {
        r.history.beginStep(r.canvas.size());
        r.canvas.setPixel(QPointF(n * 30, n * 20), Qt::black);
    }
    // One 64 × 64 tile per step instead of a whole 12 MB picture.
    QCOMPARE(r.history.bytes(), 50 * 64 * 64 * 4);
    QCOMPARE(r.history.count(), 50);
}

void TestUndoHistory::budgetDropsTheOldestButNeverTheNewest()
{
    constexpr qsizetype kTileBytes = 64 * 64 * 4;
    Recorded r(QSize(640, 640));
    r.history.setBudget(3 * kTileBytes);
    for (int n = 0; n < 5; ++n) {
        r.history.beginStep(r.canvas.size());
        r.canvas.setPixel(QPointF(n * 64, 0), Qt::black);
    }
    QCOMPARE(r.history.count(), 3);
    QCOMPARE(r.history.bytes(), 3 * kTileBytes);
    // A step larger than the whole budget is still kept, alone.
    const QImage beforeClear = r.canvas.image().copy();
    r.history.beginStep(r.canvas.size());
    r.canvas.clear();
    QCOMPARE(r.history.count(), 1);
    QVERIFY(r.canvas.undo());
    QCOMPARE(r.canvas.image(), beforeClear);
    QCOMPARE(UndoHistory().budget(), qsizetype(256) * 1024 * 1024);
}

void TestUndoHistory::failedEnlargementKeepsTheDrawing()
{
    Recorded r(QSize(100, 80));
    r.step(7);
    const QImage drawn = r.canvas.image().copy();
    // Address space for little more than what the process uses, so that the 4 GB of a
    // 32000 × 32000 canvas cannot be had.
    rlimit old {};
    QCOMPARE(getrlimit(RLIMIT_AS, &old), 0);
    rlimit tight = old;
    tight.rlim_cur = rlim_t(2) * 1024 * 1024 * 1024;
    QCOMPARE(setrlimit(RLIMIT_AS, &tight), 0);
    const bool resized = r.canvas.resize(QSize(32000, 32000));
    QCOMPARE(setrlimit(RLIMIT_AS, &old), 0);
    QVERIFY(!resized);
    QCOMPARE(r.canvas.size(), QSize(100, 80));
    QCOMPARE(r.canvas.image(), drawn);
    QVERIFY(r.canvas.undo());
}

QTEST_GUILESS_MAIN(TestUndoHistory)
#include "tst_undo_history.moc"
