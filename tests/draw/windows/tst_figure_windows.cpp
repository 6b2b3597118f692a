#include "canvas/surface.h"
#include "figures/component_symbols.h"
#include "support/scripted_interaction.h"
#include "windows/device_window.h"
#include "windows/intext_window.h"
#include "windows/wave_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

namespace {

template <typename T> T *child(QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s in %s", name, qPrintable(window.objectName()));
    return found;
}

void click(QWidget &window, const char *button)
{
    QTest::mouseClick(child<QAbstractButton>(window, button), Qt::LeftButton);
}

void type(QWidget &window, const char *box, const QString &text)
{
    child<QLineEdit>(window, box)->setText(text);
}

QRect inkBounds(const QImage &image, QRgb background = qRgb(255, 255, 255))
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The text window over a canvas of its own, its font dialog scripted.
struct TextWindowOn
{
    explicit TextWindowOn(QSize size)
        : canvas(size)
    { }
    Surface canvas;
    ScriptedInteraction interaction;
    IntextWindow intext { canvas, interaction, nullptr };
};

QImage pictureOf(QWidget &window)
{
    return child<QLabel>(window, "Picture1")
        ->pixmap()
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

class FigureWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void waveLoadsWithItsDefaults()
    {
        Surface canvas;
        WaveWindow wave(canvas, nullptr);
        QCOMPARE(wave.objectName(), QString("wave"));
        QCOMPARE(wave.windowTitle(), QString("波形编辑"));
        QCOMPARE(child<QLineEdit>(wave, "Text1")->text(), QString("请输入幅度"));
        QCOMPARE(child<QLineEdit>(wave, "Text2")->text(), QString("请输入频率"));
        QCOMPARE(child<QLineEdit>(wave, "Text3")->text(), QString("方波占空比(%)"));
        QCOMPARE(child<QLineEdit>(wave, "Text7")->text(), QString());
        QVERIFY(child<QRadioButton>(wave, "Option1")->isChecked());
        QCOMPARE(child<QSlider>(wave, "Slider7")->maximum(), 100);
        QCOMPARE(child<QSlider>(wave, "Slider7")->value(), 100);
        QCOMPARE(wave.preview().size(), QSize(777, 225));
        QVERIFY(!child<QLabel>(wave, "Picture5")->pixmap().isNull());

        wave.show();
        QVERIFY(child<QPushButton>(wave, "Command2")->isHidden());
        // With the defaults a preview draws nothing, but it shows the insert button.
        click(wave, "Command1");
        QVERIFY(child<QPushButton>(wave, "Command2")->isVisible());
        QVERIFY(inkBounds(wave.preview().image()).isEmpty());
    }

    void slidersWriteTheirBoxesAndBoxesEmptyOnFocus()
    {
        Surface canvas;
        WaveWindow wave(canvas, nullptr);
        child<QSlider>(wave, "Slider1")->setValue(37);
        QCOMPARE(child<QLineEdit>(wave, "Text1")->text(), QString("37"));
        child<QSlider>(wave, "Slider3")->triggerAction(QAbstractSlider::SliderToMaximum);
        QCOMPARE(child<QLineEdit>(wave, "Text3")->text(), QString("100"));

        // The option buttons set the period slider's bound without touching the box.
        child<QRadioButton>(wave, "Option2")->click();
        QCOMPARE(child<QSlider>(wave, "Slider7")->maximum(), 30);
        child<QRadioButton>(wave, "Option3")->click();
        QCOMPARE(child<QSlider>(wave, "Slider7")->maximum(), 40);
        QCOMPARE(child<QLineEdit>(wave, "Text7")->text(), QString());

        for (const char *name : { "Text1", "Text2", "Text3", "Text7" }) {
            QLineEdit *box = child<QLineEdit>(wave, name);
            box->setText("12");
            QFocusEvent tabbedIn(QEvent::FocusIn, Qt::TabFocusReason);
            QCoreApplication::sendEvent(box, &tabbedIn);
            QCOMPARE(box->text(), QString());
            // Returning from another window keeps what was typed.
            box->setText("12");
            QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
            QCoreApplication::sendEvent(box, &back);
            QCOMPARE(box->text(), QString("12"));
        }
        click(wave, "Command6");
        QCOMPARE(child<QLineEdit>(wave, "Text7")->text(), QString("MAX"));
    }

    void previewDrawsTheChosenWave()
    {
        Surface canvas;
        WaveWindow wave(canvas, nullptr);
        wave.show();
        type(wave, "Text1", "50");
        type(wave, "Text2", "5");
        type(wave, "Text7", "3");
        click(wave, "Command1");
        QCOMPARE(inkBounds(wave.preview().image()).left(), 0);
        QCOMPARE(inkBounds(wave.preview().image()).right(), 23);

        // Too many periods: the sine clears the preview and draws nothing.
        type(wave, "Text7", "5000");
        click(wave, "Command1");
        QVERIFY(inkBounds(wave.preview().image()).isEmpty());

        child<QRadioButton>(wave, "Option2")->click();
        type(wave, "Text1", "20");
        type(wave, "Text3", "50");
        type(wave, "Text7", "2");
        click(wave, "Command1");
        QCOMPARE(inkBounds(wave.preview().image()), QRect(QPoint(0, 100), QPoint(60, 130)));

        click(wave, "Command5");
        QVERIFY(inkBounds(wave.preview().image()).isEmpty());
    }

    void insertLandsAHundredPixelsAboveTheClick()
    {
        Surface canvas;
        canvas.line(QPointF(150, 60), QPointF(400, 60)); // covered by the opaque preview
        canvas.setCurrentPoint(QPointF(200, 150));
        QSignalSpy repaint(&canvas, &Surface::changed);
        WaveWindow wave(canvas, nullptr);
        wave.show();
        child<QRadioButton>(wave, "Option2")->click();
        type(wave, "Text1", "20");
        type(wave, "Text3", "50");
        type(wave, "Text7", "2");
        click(wave, "Command1");
        const QImage preview = wave.preview().image();
        click(wave, "Command2");

        QVERIFY(!repaint.isEmpty());
        QCOMPARE(canvas.image().copy(200, 50, 556, 225), preview.copy(0, 0, 556, 225));
        QCOMPARE(inkBounds(canvas.image()), QRect(QPoint(150, 60), QPoint(260, 180)));
        QCOMPARE(canvas.image().pixel(199, 60), qRgb(0, 0, 0));
        QCOMPARE(canvas.image().pixel(200, 60), qRgb(255, 255, 255));
        // Inserting unloads the window: it is closed and back at its defaults.
        QVERIFY(!wave.isVisible());
        QCOMPARE(child<QLineEdit>(wave, "Text1")->text(), QString("请输入幅度"));
        QVERIFY(child<QRadioButton>(wave, "Option1")->isChecked());
        QVERIFY(inkBounds(wave.preview().image()).isEmpty());
    }

    void helpShowsItsText()
    {
        Surface canvas;
        WaveWindow wave(canvas, nullptr);
        ScriptedInteraction interaction;
        wave.setInteraction(interaction);
        interaction.expectInform();
        click(wave, "Command7");
        QVERIFY(interaction.allAnswered());
        QCOMPARE(interaction.dialogs().first().title, QString("帮助"));
        QCOMPARE(interaction.dialogs().first().text,
            QString("请先选择波形，然后输入（或者拉动滑块）波形的幅度和频率，最后单击预览波形，"
                    "确定要插入的波形后单击插入波形，这样软件会将生成的波形插入到画布的指定位置。"
                    "\r\n\r\n注意：\r\n1.方波不需要设置频率。\r\n"
                    "2.调整周期并不能改变插入波形的画布大小，如要需要改变波形的画布，"
                    "可以在调整波形大小中设置。"));
    }

    void sizeDialogStretchesThePreview()
    {
        Surface canvas;
        WaveWindow wave(canvas, nullptr);
        ScriptedInteraction interaction;
        wave.setInteraction(interaction);
        wave.show();
        child<QRadioButton>(wave, "Option2")->click();
        type(wave, "Text1", "20");
        type(wave, "Text3", "50");
        type(wave, "Text7", "2");
        click(wave, "Command1");
        click(wave, "Command4");
        QWidget *dialog = wave.findChild<QWidget *>("wimage");
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QString("波形大小"));
        QCOMPARE(child<QLineEdit>(*dialog, "Text1")->text(), QString("225"));
        QCOMPARE(child<QLineEdit>(*dialog, "Text2")->text(), QString("777"));

        // A size that gives no picture changes nothing, says nothing, and the dialog stays.
        type(*dialog, "Text1", "高");
        click(*dialog, "Command1");
        QVERIFY(dialog->isVisible());
        QCOMPARE(wave.preview().size(), QSize(777, 225));

        type(*dialog, "Text1", "450像素");
        type(*dialog, "Text2", "777");
        click(*dialog, "Command1");
        QVERIFY(!dialog->isVisible());
        QCOMPARE(wave.preview().size(), QSize(777, 450));
        QCOMPARE(inkBounds(wave.preview().image()), QRect(QPoint(0, 200), QPoint(60, 261)));
        QCOMPARE(child<QWidget>(wave, "Picture1")->size(), QSize(777, 450));

        click(wave, "Command4");
        QCOMPARE(child<QLineEdit>(*dialog, "Text1")->text(), QString("450"));
        click(*dialog, "Command2");
        QVERIFY(!dialog->isVisible());
    }

    void pointerReadOutOverThePreview()
    {
        Surface canvas;
        WaveWindow wave(canvas, nullptr);
        wave.show();
        QWidget *picture = child<QWidget>(wave, "Picture1");
        QMouseEvent move(QEvent::MouseMove, QPointF(12, 7), picture->mapToGlobal(QPointF(12, 7)),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(picture, &move);
        QCOMPARE(child<QLabel>(wave, "Panel1")->text(), QString("当前鼠标位置 X=12，Y=7"));
    }

    void deviceStartsWithTheResistor()
    {
        DeviceWindow device(nullptr);
        QCOMPARE(device.windowTitle(), QString("添加元器件"));
        QListWidget *list = child<QListWidget>(device, "List1");
        QCOMPARE(list->count(), 9);
        QCOMPARE(list->item(3)->text(), QString("二极管"));
        QCOMPARE(list->currentRow(), 0);
        for (const char *name : { "Option1", "Option2", "Option3", "Option4" })
            QVERIFY(!child<QRadioButton>(device, name)->isChecked());
        QCOMPARE(pictureOf(device), inStampBox(symbolBitmap("R")));
        QVERIFY(child<QLabel>(device, "Picture1")->width() >= 95);
    }

    void deviceOptionsAndListClicks()
    {
        DeviceWindow device(nullptr);
        device.show();
        QListWidget *list = child<QListWidget>(device, "List1");
        child<QRadioButton>(device, "Option3")->click();
        list->setCurrentRow(2);
        QCOMPARE(pictureOf(device), inStampBox(symbolBitmap("HV")));
        list->setCurrentRow(0);
        QCOMPARE(pictureOf(device), inStampBox(symbolBitmap("RV")));

        child<QRadioButton>(device, "Option1")->click();
        QCOMPARE(pictureOf(device), inStampBox(symbolBitmap("RV")).mirrored(true, false));
        list->setCurrentRow(7);
        QCOMPARE(pictureOf(device), inStampBox(symbolBitmap("I")));
        QVERIFY(child<QRadioButton>(device, "Option1")->isChecked());

        child<QRadioButton>(device, "Option2")->click();
        QCOMPARE(pictureOf(device), inStampBox(symbolBitmap("I")).mirrored(false, true));
        // A click on the entry already chosen shows it unmirrored again.
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(7)).center());
        QCOMPARE(list->currentRow(), 7);
        QCOMPARE(pictureOf(device), inStampBox(symbolBitmap("I")));
        child<QRadioButton>(device, "Option1")->click();
        QCOMPARE(pictureOf(device), inStampBox(symbolBitmap("I")).mirrored(true, false));
        child<QRadioButton>(device, "Option4")->click();
        QCOMPARE(pictureOf(device), inStampBox(symbolBitmap("I")));
    }

    void deviceArmsWithThePreviewOrCancels()
    {
        DeviceWindow device(nullptr);
        QSignalSpy armed(&device, &DeviceWindow::armed);
        device.show();
        child<QListWidget>(device, "List1")->setCurrentRow(6);
        click(device, "Command1");
        QCOMPARE(armed.size(), 1);
        const QImage stamp = armed.first().first().value<QImage>();
        QCOMPARE(stamp.size(), QSize(95, 95));
        QCOMPARE(stamp, inStampBox(symbolBitmap("V")));
        QVERIFY(!device.isVisible());
        QCOMPARE(child<QListWidget>(device, "List1")->currentRow(), 0);
        QCOMPARE(pictureOf(device), inStampBox(symbolBitmap("R")));

        device.show();
        child<QRadioButton>(device, "Option3")->click();
        click(device, "Command2");
        QCOMPARE(armed.size(), 1);
        QVERIFY(!device.isVisible());
        QVERIFY(!child<QRadioButton>(device, "Option3")->isChecked());
        QCOMPARE(pictureOf(device), inStampBox(symbolBitmap("R")));
    }

    void textPrintsAtTheClickInTheOpeningColour()
    {
        TextWindowOn on(QSize(300, 200));
        Surface &canvas = on.canvas;
        IntextWindow &intext = on.intext;
        QCOMPARE(intext.windowTitle(), QString("插入字体"));
        canvas.setDrawColour(QColor(0, 0, 255));
        canvas.setCurrentPoint(QPointF(100, 50));
        intext.show();
        canvas.setDrawColour(Qt::black); // a later colour change does not reach the open window
        QCOMPARE(
            child<QLineEdit>(intext, "Text1")->palette().color(QPalette::Text), QColor(0, 0, 255));
        type(intext, "Text1", "Hello");
        click(intext, "Command1");
        QVERIFY(!intext.isVisible());
        const QRect ink = inkBounds(canvas.image());
        QVERIFY(!ink.isEmpty());
        QVERIFY2(ink.left() >= 100 && ink.left() <= 103, qPrintable(QString::number(ink.left())));
        QVERIFY2(ink.top() >= 50 && ink.top() <= 58, qPrintable(QString::number(ink.top())));
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            for (int x = ink.left(); x <= ink.right(); ++x) {
                const QColor c = canvas.image().pixel(x, y);
                QVERIFY(c == Qt::white || (c.blue() > c.red() && c.blue() > c.green()));
            }
        QCOMPARE(canvas.drawColour(), QColor(0, 0, 255));
    }

    void chosenFontStaysWithTheCanvas()
    {
        TextWindowOn on(QSize(400, 200));
        Surface &canvas = on.canvas;
        IntextWindow &intext = on.intext;
        ScriptedInteraction &interaction = on.interaction;
        canvas.setCurrentPoint(QPointF(10, 10));
        intext.show();
        QFont picked("DejaVu Sans", 20);
        picked.setBold(true);
        picked.setStrikeOut(true);
        interaction.expectFont(picked);
        click(intext, "Command2");
        QVERIFY(interaction.allAnswered());
        QLineEdit *text = child<QLineEdit>(intext, "Text1");
        QVERIFY(text->font().bold());
        QVERIFY(!text->font().strikeOut());
        QCOMPARE(text->font().pointSizeF(), 20.0);
        type(intext, "Text1", "A");
        click(intext, "Command1");
        const int firstHeight = inkBounds(canvas.image()).height();

        // A cancelled font dialog leaves the font; the next text prints bold 20 point again.
        canvas.removePicture();
        canvas.setCurrentPoint(QPointF(10, 10));
        intext.show();
        QVERIFY(text->font().bold());
        interaction.expectFont(std::nullopt);
        click(intext, "Command2");
        QCOMPARE(text->font().pointSizeF(), 20.0);
        type(intext, "Text1", "A");
        click(intext, "Command1");
        QVERIFY(canvas.font().bold());
        QCOMPARE(canvas.font().pointSizeF(), 20.0);
        QCOMPARE(inkBounds(canvas.image()).height(), firstHeight);
    }

    void emptyTextPrintsNothing()
    {
        TextWindowOn on(QSize(200, 100));
        Surface &canvas = on.canvas;
        IntextWindow &intext = on.intext;
        canvas.setCurrentPoint(QPointF(20, 20));
        intext.show();
        click(intext, "Command1");
        QVERIFY(!intext.isVisible());
        QVERIFY(inkBounds(canvas.image()).isEmpty());
    }

    void secondShowWhileOpenKeepsTheText()
    {
        TextWindowOn on(QSize(200, 100));
        Surface &canvas = on.canvas;
        IntextWindow &intext = on.intext;
        intext.show();
        type(intext, "Text1", "R1");
        canvas.setCurrentPoint(QPointF(30, 40));
        intext.show();
        QCOMPARE(child<QLineEdit>(intext, "Text1")->text(), QString("R1"));
    }
};

QTEST_MAIN(FigureWindowsTest)
#include "tst_figure_windows.moc"
