#include "canvas/undo_history.h"

#include <QTest>

class TestUndoHistory : public QObject
{
    Q_OBJECT
private slots:
    void undoesEveryStepOfTheCapacity();
    void overflowDropsTheOldest();
    void snapshotsOfOtherSizesComeBackWhole();
    void smallChangesCostLittle();
};

namespace {

// A picture that tells its step by the colour of one pixel and a stroke somewhere.
QImage step(int n, QSize size = QSize(300, 200))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(n, 0, 0));
    image.setPixel((n * 37) % size.width(), (n * 11) % size.height(), qRgb(0, n, 0));
    return image;
}

} // namespace

void TestUndoHistory::undoesEveryStepOfTheCapacity()
{
    UndoHistory history;
    for (int n = 0; n < UndoHistory::kCapacity; ++n)
        history.push(step(n));
    QCOMPARE(history.count(), 101);
    for (int n = UndoHistory::kCapacity - 1; n >= 0; --n) {
        const auto snapshot = history.pop();
        QVERIFY(snapshot);
        QCOMPARE(*snapshot, step(n));
    }
    QVERIFY(!history.pop());
    QCOMPARE(history.count(), 0);
}

void TestUndoHistory::overflowDropsTheOldest()
{
    UndoHistory history;
    for (int n = 0; n < 102; ++n)
        history.push(step(n));
    QCOMPARE(history.count(), 101);
    int popped = 0;
    std::optional<QImage> last;
    while (auto snapshot = history.pop()) {
        last = snapshot;
        ++popped;
    }
    QCOMPARE(popped, 101);
    QCOMPARE(*last, step(1));
}

void TestUndoHistory::snapshotsOfOtherSizesComeBackWhole()
{
    UndoHistory history;
    history.push(step(1, QSize(40, 30)));
    history.push(step(2, QSize(90, 10)));
    history.push(step(3, QSize(40, 30)));
    QCOMPARE(*history.pop(), step(3, QSize(40, 30)));
    QCOMPARE(*history.pop(), step(2, QSize(90, 10)));
    QCOMPARE(*history.pop(), step(1, QSize(40, 30)));
}

void TestUndoHistory::smallChangesCostLittle()
{
    UndoHistory history;
    QImage canvas(2000, 1500, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    for (int n = 0; n < 50; ++n) {
        history.push(canvas);
        canvas.setPixel(n * 30, n * 20, qRgb(0, 0, 0));
    }
    // One 64 × 64 tile per step instead of a whole 12 MB picture.
    QVERIFY(history.deltaBytes() <= 50 * 64 * 64 * 4);
    QCOMPARE(history.count(), 50);
}

QTEST_GUILESS_MAIN(TestUndoHistory)
#include "tst_undo_history.moc"
