#include "figures/component_symbols.h"
#include "support/scripted_interaction.h"
#include "windows/device_window.h"
#include "windows/intext_window.h"
#include "windows/mainframe.h"
#include "windows/wave_window.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// A shown main window whose dialogs are scripted.
struct ShownFrame
{
    ShownFrame() { frame.show(); }
    ScriptedInteraction interaction;
    MainFrame frame { &interaction };
};

} // namespace

// The insert windows driven from draw's main window, the way a user reaches them.
class FigureMainWindowTest : public QObject
{
    Q_OBJECT

private:
    static void trigger(MainFrame &frame, const char *action)
    {
        QAction *found = frame.findChild<QAction *>(QString::fromLatin1(action));
        QVERIFY2(found, action);
        found->trigger();
    }
    static QWidget *canvasWidget(MainFrame &frame)
    {
        return frame.findChild<QWidget *>(QStringLiteral("picture1"));
    }
    static int countColour(const QImage &image, QRgb colour)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == colour;
        return count;
    }
    static void moveOver(QWidget *canvas, QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), canvas->mapToGlobal(QPointF(at)),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &move);
    }

private slots:
    void voltageSourceFollowsThePointerAndStampsWithWhiteTransparent()
    {
        ShownFrame shown;
        MainFrame &frame = shown.frame;
        Surface &canvas = frame.canvas();
        canvas.line(QPointF(240, 178), QPointF(360, 178), QColor(255, 0, 0));

        trigger(frame, "Toolbar1_button8");
        auto *device = frame.findChild<DeviceWindow *>();
        QVERIFY(device && device->isVisible());
        device->findChild<QListWidget *>("List1")->setCurrentRow(6);
        device->findChild<QPushButton *>("Command1")->click();
        QVERIFY(!device->isVisible());

        QWidget *picture = canvasWidget(frame);
        moveOver(picture, QPoint(300, 200));
        const int snapshots = frame.history().count();
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(300, 200));
        QCOMPARE(frame.history().count(), snapshots + 1);

        // The symbol lands where its preview hung: 50 pixels up and left of the pointer. Its
        // black ink covers the line, its white leaves the red showing.
        const QImage symbol = inStampBox(symbolBitmap("V"));
        for (int y = 0; y < symbol.height(); ++y)
            for (int x = 0; x < symbol.width(); ++x) {
                const QRgb expected = symbol.pixel(x, y) == qRgb(0, 0, 0) ? qRgb(0, 0, 0)
                    : (y + 150 == 178)                                    ? qRgb(255, 0, 0)
                                                                          : qRgb(255, 255, 255);
                QCOMPARE(canvas.image().pixel(250 + x, 150 + y), expected);
            }
    }

    void hangingStampShowsTheSymbolArmedLast()
    {
        ShownFrame shown;
        MainFrame &frame = shown.frame;
        QWidget *picture = canvasWidget(frame);
        auto arm = [&](int row) {
            trigger(frame, "Toolbar1_button8");
            auto *device = frame.findChild<DeviceWindow *>();
            device->findChild<QListWidget *>("List1")->setCurrentRow(row);
            device->findChild<QPushButton *>("Command1")->click();
            moveOver(picture, QPoint(300, 200));
        };
        // Inside its dashed edge the stamp shows the symbol's ink over the canvas.
        auto verifyShown = [&](const QImage &symbol) {
            const QImage painted = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (int y = 1; y < symbol.height() - 1; ++y)
                for (int x = 1; x < symbol.width() - 1; ++x) {
                    const QRgb expected = symbol.pixel(x, y) == qRgb(0, 0, 0)
                        ? qRgb(0, 0, 0)
                        : frame.canvas().image().pixel(250 + x, 150 + y);
                    QCOMPARE(painted.pixel(250 + x, 150 + y), expected);
                }
        };

        arm(6);
        verifyShown(inStampBox(symbolBitmap("V")));
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(300, 200));
        arm(0);
        verifyShown(inStampBox(symbolBitmap("R")));
    }

    void waveformToolInsertsAHundredPixelsAboveTheClick()
    {
        ShownFrame shown;
        MainFrame &frame = shown.frame;
        ScriptedInteraction &interaction = shown.interaction;
        trigger(frame, "Toolbar2_button8");
        interaction.expectConfirm(true);
        QTest::mouseClick(canvasWidget(frame), Qt::LeftButton, {}, QPoint(200, 150));
        QVERIFY(interaction.allAnswered());
        auto *wave = frame.findChild<WaveWindow *>();
        QVERIFY(wave && wave->isVisible());
        wave->findChild<QLineEdit *>("Text1")->setText("50");
        wave->findChild<QLineEdit *>("Text2")->setText("5");
        wave->findChild<QLineEdit *>("Text7")->setText("3");
        wave->findChild<QPushButton *>("Command1")->click();
        const QImage preview = wave->preview().image();
        wave->findChild<QPushButton *>("Command2")->click();
        QCOMPARE(frame.canvas().image().copy(200, 50, 556, 225), preview.copy(0, 0, 556, 225));

        // One undo takes the whole insertion back.
        trigger(frame, "Toolbar1_button7");
        QCOMPARE(frame.canvas().image().pixel(205, 50 + 112), qRgb(255, 255, 255));
    }

    void waveformTakesTheDrawingColour()
    {
        ShownFrame shown;
        shown.frame.tools().setPrimaryColour(Qt::red);
        trigger(shown.frame, "Toolbar2_button8");
        shown.interaction.expectConfirm(true);
        QTest::mouseClick(canvasWidget(shown.frame), Qt::LeftButton, {}, QPoint(200, 150));
        auto *wave = shown.frame.findChild<WaveWindow *>();
        wave->findChild<QLineEdit *>("Text1")->setText("50");
        wave->findChild<QLineEdit *>("Text2")->setText("5");
        wave->findChild<QLineEdit *>("Text7")->setText("3");
        wave->findChild<QPushButton *>("Command1")->click();
        const QImage preview = wave->preview().image();
        QVERIFY(countColour(preview, qRgb(255, 0, 0)) > 0);
        QCOMPARE(countColour(preview, qRgb(0, 0, 0)), 0);
        wave->findChild<QPushButton *>("Command2")->click();
        QCOMPARE(countColour(shown.frame.canvas().image(), qRgb(255, 0, 0)),
            countColour(preview, qRgb(255, 0, 0)));
    }

    void textToolPrintsAtTheClick()
    {
        ShownFrame shown;
        MainFrame &frame = shown.frame;
        trigger(frame, "Toolbar2_button7");
        QTest::mouseClick(canvasWidget(frame), Qt::LeftButton, {}, QPoint(100, 50));
        auto *intext = frame.findChild<IntextWindow *>();
        QVERIFY(intext && intext->isVisible());
        intext->findChild<QLineEdit *>("Text1")->setText("Ui");
        intext->findChild<QPushButton *>("Command1")->click();
        QRect ink;
        const QImage image = frame.canvas().image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    ink |= QRect(x, y, 1, 1);
        QVERIFY(ink.left() >= 100 && ink.left() <= 103);
        QVERIFY(ink.top() >= 50 && ink.top() <= 58);
    }
};

QTEST_MAIN(FigureMainWindowTest)
#include "tst_figure_main_window.moc"
