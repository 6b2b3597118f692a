#include "ascii_image.h"
#include "canvas/file_commands.h"
#include "canvas/line_widths.h"
#include "canvas/palette.h"
#include "canvas/side_panel.h"
#include "canvas/tool_machine.h"
#include "canvas/tools/stamp_tool.h"
#include "canvas/twips.h"
#include "child_file_size_limit.h"
#include "cli/command_line_info.h"
#include "files/file_size_signal.h"
#include "support/scripted_interaction.h"
#include "windows/device_window.h"
#include "windows/intext_window.h"
#include "windows/mainframe.h"
#include "windows/wave_window.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QToolBar>

#include <algorithm>
#include <sys/resource.h>

namespace {

// A main window with scripted dialogs; shown, so visibility reads as a person sees it.
struct Window
{
    Window()
    {
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
    }
    ~Window()
    {
        if (!interaction.allAnswered())
            QTest::qFail("not every queued dialog answer was used", __FILE__, __LINE__);
    }
    template <typename T = QWidget> T *find(const char *name)
    {
        T *child = frame.findChild<T *>(QString::fromLatin1(name));
        if (!child)
            QTest::qFail(qPrintable(QStringLiteral("no %1").arg(QString::fromLatin1(name))),
                __FILE__, __LINE__);
        return child;
    }
    void trigger(const char *name) { find<QAction>(name)->trigger(); }
    QWidget *canvasWidget() { return find("picture1"); }
    // A real mouse event on the canvas widget.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at, canvasWidget()->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(canvasWidget(), &event);
    }
    void press(QPoint at) { mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
    void drawSomething()
    {
        frame.tools().chooseTool(Tool::Pen);
        mouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, QPoint(100, 10), Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, QPoint(100, 10), Qt::LeftButton, Qt::NoButton);
    }

    ScriptedInteraction interaction;
    MainFrame frame { &interaction };
};

// The test binary, run again with this variable naming a file, starts as draw does and saves a
// stroke there under the file-size limit its parent set (shortWriteKeepsTheOldFile); it prints
// the message shown and ends with 0 when that message was a warning.
constexpr char kLimitedSave[] = "QUELVO_LIMITED_SAVE";

int saveUnderTheLimit(int argc, char *argv[])
{
    ignoreFileSizeSignal();
    QApplication app(argc, argv);
    ScriptedInteraction interaction;
    MainFrame frame(&interaction);
    frame.tools().chooseTool(Tool::Pen);
    frame.tools().press(QPointF(10, 10), Qt::LeftButton);
    frame.tools().move(QPointF(100, 10), Qt::LeftButton);
    frame.tools().release(QPointF(100, 10), Qt::LeftButton);
    interaction.expectFile(qEnvironmentVariable(kLimitedSave));
    interaction.expectInform();
    frame.findChild<QAction *>(QStringLiteral("save"))->trigger();
    QTextStream(stdout) << interaction.lastMessage() << Qt::endl;
    const bool warned = interaction.allAnswered()
        && interaction.dialogs().last().icon == Interaction::Icon::Warning;
    return warned ? 0 : 1;
}

// The pixels of drawSomething()'s stroke: x 10 to 100 inclusive, one pixel wide.
constexpr int kSomethingPixels = 91;

int blackPixels(MainFrame &frame)
{
    return countPixels(frame.canvas().image(), qRgb(0, 0, 0));
}

} // namespace

class TestMainFrame : public QObject
{
    Q_OBJECT
private slots:
    void startsWithAnEmptyCanvas();
    void menus_data();
    void menus();
    void menuBarOrder();
    void everyToolbarButtonHasItsPicture();
    void toolButtonChoosesItsTool();
    void newFromTheMenuKeepsTheHistory();
    void newFromTheToolbarEmptiesTheHistory();
    void newWithSaveKeepsTheDrawing();
    void newCancelledChangesNothing();
    void saveAlwaysWritesABitmap();
    void failedSaveSaysSo();
    void shortWriteKeepsTheOldFile();
    void openShowsThePicture();
    void unreadablePictureLeavesTheCanvas();
    void damagedPicturesAreReported_data();
    void damagedPicturesAreReported();
    void largeAndExtensionlessPicturesOpen();
    void pictureGivenByPathOpens();
    void unreadablePathIsReportedAsTheOpenCommandDoes_data();
    void unreadablePathIsReportedAsTheOpenCommandDoes();
    void canvasDialogResizesAndMovesTheColourBox();
    void canvasTooLargeForMemoryIsReported();
    void badSizeKeepsTheDialogOpen();
    void imageDialogScalesThePicture();
    void canvasMoveTakesTheSidePanelAlong();
    void maximisedWindowSizesTheCanvas();
    void viewToggles();
    void paletteSetsBothColours();
    void customColourCancelKeepsTheColour();
    void lineWidthList();
    void aboutBoxLines();
    void zoomPanelFollowsTheZoomTool();
    void doubleClickReachesThePolygon();
    void waveformToolAsksFirst();
    void textToolReusesItsWindow();
    void componentButtonArmsTheStamp();
    void hiddenModeKey();
    void cutAndCopyReachTheSystemClipboard();
};

void TestMainFrame::startsWithAnEmptyCanvas()
{
    Window w;
    QCOMPARE(w.frame.windowTitle(), QStringLiteral("微型画图板"));
    QCOMPARE(w.canvasWidget()->size(), QSize(756, 388));
    QCOMPARE(countPixels(w.frame.canvas().image(), qRgb(255, 255, 255)), 756 * 388);
    w.trigger("Toolbar1_button7");
    QCOMPARE(countPixels(w.frame.canvas().image(), qRgb(255, 255, 255)), 756 * 388);
    QCOMPARE(w.find<QLabel>("panel1")->text(), QStringLiteral("当前鼠标位置x=0,y=0"));
    QCOMPARE(w.find<QLabel>("panel2")->text(), QStringLiteral("当前无操作"));
    QVERIFY(!w.find("Frame1")->isVisible());
    QVERIFY(!w.find("love")->isVisible());
    QCOMPARE(w.find<QComboBox>("Combo1")->currentIndex(), 0);
    QCOMPARE(w.frame.tools().tool(), Tool::None);
}

void TestMainFrame::menus_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    const char *rows[][3] = {
        { "new", "新建(&N)", "Ctrl+N" },
        { "open", "打开(&O)", "Ctrl+O" },
        { "save", "保存(&S)", "Ctrl+S" },
        { "quit", "退出(&Q)", "Ctrl+Q" },
        { "color_box", "颜料盒(&C)", "Ctrl+B" },
        { "tool_box", "工具箱(&T)", "Ctrl+T" },
        { "status", "状态栏(&A)", "Ctrl+A" },
        { "canvas", "调整画布大小(&P)", "Ctrl+P" },
        { "image", "调整图像大小(&I)", "Ctrl+I" },
        { "hturn", "水平翻转(&H)", "Ctrl+H" },
        { "vturn", "垂直翻转(&V)", "Ctrl+V" },
        { "move", "移动画布(&M)", "Ctrl+M" },
        { "color", "自定义颜色(&C)", "Ctrl+C" },
        { "about", "关于绘图工具(&A)...", "" },
    };
    for (const auto &row : rows)
        QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromUtf8(row[1])
                              << QString::fromLatin1(row[2]);
}

void TestMainFrame::menus()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    Window w;
    auto *action = w.frame.findChild<QAction *>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));
}

void TestMainFrame::menuBarOrder()
{
    Window w;
    QStringList shown;
    for (QAction *menu : w.frame.menuBar()->actions())
        shown << menu->text();
    QCOMPARE(shown,
        QStringList({ QStringLiteral("文件(&F)"), QStringLiteral("查看(&V)"),
            QStringLiteral("编辑(&E)"), QStringLiteral("帮助(&H)") }));
}

void TestMainFrame::everyToolbarButtonHasItsPicture()
{
    Window w;
    for (const char *bar : { "Toolbar1", "Toolbar2" }) {
        const QList<QAction *> buttons = w.find<QToolBar>(bar)->actions();
        for (QAction *button : buttons)
            QVERIFY2(button->isSeparator() || !button->icon().availableSizes().isEmpty(),
                qPrintable(button->objectName()));
    }
}

void TestMainFrame::toolButtonChoosesItsTool()
{
    Window w;
    // The tenth button is the selection, whose number is 101, not 10.
    w.trigger("Toolbar2_button10");
    QCOMPARE(w.frame.tools().tool(), Tool::Selection);
    QCOMPARE(w.find<QLabel>("panel2")->text(), QStringLiteral("选择剪切、粘贴的区域"));
    w.trigger("Toolbar2_button14");
    QCOMPARE(w.frame.tools().tool(), Tool::Polygon);
}

void TestMainFrame::newFromTheMenuKeepsTheHistory()
{
    Window w;
    w.drawSomething();
    w.drawSomething(); // the snapshot of this press holds the first stroke
    w.interaction.expectYesNoCancel(Interaction::Answer::No);
    w.trigger("new");
    QCOMPARE(w.interaction.dialogs().last().title, QStringLiteral("微型画图程序"));
    QCOMPARE(w.interaction.dialogs().last().text, QStringLiteral("是否保存文件？"));
    QCOMPARE(w.interaction.dialogs().last().icon, Interaction::Icon::Information);
    QCOMPARE(blackPixels(w.frame), 0);
    QCOMPARE(w.frame.history().count(), 2);
    w.trigger("Toolbar1_button7");
    QCOMPARE(blackPixels(w.frame), kSomethingPixels);
}

void TestMainFrame::newFromTheToolbarEmptiesTheHistory()
{
    Window w;
    w.drawSomething();
    w.drawSomething();
    QVERIFY(w.frame.canvas().resize(QSize(900, 500)));
    w.interaction.expectYesNoCancel(Interaction::Answer::No);
    w.trigger("Toolbar1_button1");
    QCOMPARE(w.frame.history().count(), 0);
    QCOMPARE(w.canvasWidget()->size(), QSize(756, 388));
    QCOMPARE(w.find("Picture2")->x(), 8 + 756 + 10);
    w.trigger("Toolbar1_button7");
    QCOMPARE(blackPixels(w.frame), 0);
}

void TestMainFrame::newWithSaveKeepsTheDrawing()
{
    Window w;
    QTemporaryDir dir;
    w.drawSomething();
    const QString path = dir.filePath(QStringLiteral("picture.bmp"));
    w.interaction.expectYesNoCancel(Interaction::Answer::Yes);
    w.interaction.expectFile(path);
    w.trigger("Toolbar1_button1");
    QVERIFY(QFile::exists(path));
    QCOMPARE(blackPixels(w.frame), kSomethingPixels);
    QCOMPARE(w.frame.history().count(), 0); // the toolbar version empties it after the save

    // A cancelled save dialog ends the command: nothing written, the history stays.
    w.drawSomething();
    w.interaction.expectYesNoCancel(Interaction::Answer::Yes);
    w.interaction.expectFile(std::nullopt);
    w.trigger("Toolbar1_button1");
    QCOMPARE(w.frame.history().count(), 1);
}

void TestMainFrame::newCancelledChangesNothing()
{
    Window w;
    w.drawSomething();
    w.interaction.expectYesNoCancel(Interaction::Answer::Cancel);
    w.trigger("Toolbar1_button1");
    QCOMPARE(blackPixels(w.frame), kSomethingPixels);
    QCOMPARE(w.frame.history().count(), 1);
}

void TestMainFrame::saveAlwaysWritesABitmap()
{
    Window w;
    QTemporaryDir dir;
    w.drawSomething();
    for (const QString &name : { QStringLiteral("picture.jpg"), QStringLiteral("noextension") }) {
        const QString path = dir.filePath(name);
        w.interaction.expectFile(path);
        w.trigger("save");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(2), QByteArray("BM"));
        file.close();
        QImage written;
        QVERIFY(written.load(path, "BMP"));
        QCOMPARE(written.convertToFormat(QImage::Format_RGB32), w.frame.canvas().image());
    }
    QCOMPARE(w.interaction.dialogs().first().text,
        QStringLiteral("All Files(*.*) (*);;BMP Files(*.BMP) (*.BMP);;JPG Files(*.JPG) (*.JPG)"));
    // A cancelled dialog stays silent.
    w.interaction.expectFile(std::nullopt);
    w.trigger("Toolbar1_button3");
}

void TestMainFrame::failedSaveSaysSo()
{
    Window w;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/folder/picture.bmp"));
    w.interaction.expectFile(path);
    w.interaction.expectInform();
    w.trigger("save");
    QCOMPARE(w.interaction.dialogs().last().icon, Interaction::Icon::Warning);
    QVERIFY(w.interaction.dialogs().last().text.contains(path));
    QVERIFY(!QFile::exists(path));
}

void TestMainFrame::shortWriteKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.bmp"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old picture");
    old.close();
    // Files may grow to 24 KiB only, less than the 1.1 MB bitmap: the write comes up short,
    // as on a full disk. Unless the process ignores SIGXFSZ, the signal ends it instead.
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kLimitedSave), path);
    child.setProcessEnvironment(environment);
    if (!limitChildFileSize(child, 24 * 1024))
        QSKIP("this platform has no file-size limit");
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY2(child.waitForFinished(30000), qPrintable(child.errorString()));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    const QString shown = QString::fromUtf8(child.readAllStandardOutput());
    QCOMPARE(child.exitCode(), 0);
    QVERIFY2(shown.contains(QStringLiteral("磁盘已满或没有写入权限：")), qPrintable(shown));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old picture"));
}

void TestMainFrame::openShowsThePicture()
{
    Window w;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("question.png"));
    QImage picture = imageFromAscii(QStringList(120, QString(200, u'r')));
    QVERIFY(picture.save(path));
    w.drawSomething();
    w.interaction.expectFile(path);
    w.trigger("open");
    QCOMPARE(w.frame.canvas().image(), picture);
    QCOMPARE(w.canvasWidget()->size(), QSize(200, 120));
    QCOMPARE(w.find("Picture2")->x(), 8 + 200 + 10);
    QCOMPARE(w.frame.history().count(), 1); // open records nothing
    w.trigger("Toolbar1_button7");
    QCOMPARE(blackPixels(w.frame), 0);
}

void TestMainFrame::unreadablePictureLeavesTheCanvas()
{
    Window w;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    w.drawSomething();
    const QImage before = w.frame.canvas().image();
    w.interaction.expectFile(path);
    w.interaction.expectInform();
    w.trigger("Toolbar1_button2");
    QCOMPARE(w.frame.canvas().image(), before);
    QVERIFY(w.interaction.lastMessage().contains(QStringLiteral("broken.jpg")));
    w.interaction.expectFile(std::nullopt);
    w.trigger("open");
}

void TestMainFrame::damagedPicturesAreReported_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QImage drawn(200, 150, QImage::Format_RGB32);
    drawn.fill(Qt::red);
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && drawn.save(&buffer, "BMP"));
    QTest::newRow("bitmap cut after 1000 bytes")
        << bitmap.left(1000) << QStringLiteral("位图文件不完整");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("0 字节");
    QByteArray header = bitmap;
    for (int i = 14; i < 18; ++i)
        header[i] = 0; // an information header of no size
    QTest::newRow("corrupt header") << header << QStringLiteral("已损坏");
}

void TestMainFrame::damagedPicturesAreReported()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    Window w;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("图1.bmp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    w.drawSomething();
    const QImage before = w.frame.canvas().image();
    w.interaction.expectFile(path);
    w.interaction.expectInform();
    w.trigger("open");
    QCOMPARE(w.frame.canvas().image(), before);
    QCOMPARE(w.interaction.dialogs().last().icon, Interaction::Icon::Warning);
    QVERIFY2(w.interaction.lastMessage().contains(QStringLiteral("图1.bmp"))
            && w.interaction.lastMessage().contains(reason),
        qPrintable(w.interaction.lastMessage()));
}

void TestMainFrame::largeAndExtensionlessPicturesOpen()
{
    Window w;
    QTemporaryDir dir;
    // 6000 × 6000 is past Qt's usual 128 MB decoding limit.
    QImage large(6000, 6000, QImage::Format_RGB32);
    large.fill(Qt::blue);
    const QString largePath = dir.filePath(QStringLiteral("photo.png"));
    QVERIFY(large.save(largePath, "PNG", 100));
    w.interaction.expectFile(largePath);
    w.trigger("open");
    QCOMPARE(w.frame.canvas().size(), QSize(6000, 6000));
    QCOMPARE(w.frame.canvas().image().pixel(5999, 5999), qRgb(0, 0, 255));

    const QString bare = dir.filePath(QStringLiteral("picture"));
    QVERIFY(imageFromAscii(art(R"(
        r#
        #r
    )"))
                .save(bare, "BMP"));
    w.interaction.expectFile(bare);
    w.trigger("open");
    QCOMPARE(asciiFromImage(w.frame.canvas().image()), QStringList({ "r#", "#r" }));
}

void TestMainFrame::pictureGivenByPathOpens()
{
    // A file manager hands over paths with spaces and Chinese names.
    Window w;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("第 3 题 插图.png"));
    const QImage picture = imageFromAscii(QStringList(120, QString(200, u'r')));
    QVERIFY(picture.save(path));
    QVERIFY(w.frame.openPath(path));
    QCOMPARE(w.frame.canvas().image(), picture);
    QCOMPARE(w.canvasWidget()->size(), QSize(200, 120));
    QCOMPARE(w.find("Picture2")->x(), 8 + 200 + 10);
    QCOMPARE(w.frame.history().count(), 0); // opening records nothing
    QVERIFY(w.interaction.dialogs().isEmpty());
}

void TestMainFrame::unreadablePathIsReportedAsTheOpenCommandDoes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: no such file
    QTest::newRow("not a picture") << QStringLiteral("图1.jpg") << QByteArray("not a picture");
    QTest::newRow("missing file") << QStringLiteral("已删除.bmp") << QByteArray();
}

void TestMainFrame::unreadablePathIsReportedAsTheOpenCommandDoes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (!bytes.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    Window w;
    const QImage start = w.frame.canvas().image();
    w.interaction.expectInform();
    QVERIFY(!w.frame.openPath(path));
    QCOMPARE(w.frame.canvas().image(), start);
    QCOMPARE(w.canvasWidget()->size(), kStartCanvasSize);
    QCOMPARE(w.interaction.dialogs().size(), 1);
    const ScriptedInteraction::Dialog given = w.interaction.dialogs().last();
    QVERIFY2(given.text.contains(name), qPrintable(given.text));

    w.interaction.expectFile(path);
    w.interaction.expectInform();
    w.trigger("open");
    const ScriptedInteraction::Dialog command = w.interaction.dialogs().last();
    QCOMPARE(given.text, command.text);
    QCOMPARE(given.title, command.title);
    QCOMPARE(given.icon, Interaction::Icon::Warning);
    QCOMPARE(command.icon, Interaction::Icon::Warning);
}

void TestMainFrame::canvasDialogResizesAndMovesTheColourBox()
{
    Window w;
    w.drawSomething();
    w.trigger("canvas");
    auto *dialog = w.find("proterty");
    QCOMPARE(dialog->windowTitle(), QStringLiteral("调整画布大小"));
    QCOMPARE(dialog->findChild<QLineEdit *>("Text1")->text(), QStringLiteral("388"));
    QCOMPARE(dialog->findChild<QLineEdit *>("Text2")->text(), QStringLiteral("756"));
    QCOMPARE(dialog->findChild<QLabel *>("Label1")->text(), QStringLiteral("高度（像素）："));
    dialog->findChild<QLineEdit *>("Text1")->setText(QStringLiteral("500"));
    dialog->findChild<QLineEdit *>("Text2")->setText(QStringLiteral("1000"));
    const int paletteTop = w.find("Picture2")->y();
    dialog->findChild<QPushButton *>("Command1")->click();
    QTRY_VERIFY(!w.frame.findChild<QWidget *>(QStringLiteral("proterty")));
    QCOMPARE(w.canvasWidget()->size(), QSize(1000, 500));
    QCOMPARE(w.find("Picture2")->pos(), QPoint(8 + 1000 + 10, paletteTop));
    QCOMPARE(w.find("Picture3")->x(), 8 + 1000 + 10);
    QCOMPARE(w.find("Picture5")->x(), 8 + 1000 + 18);
    QCOMPARE(w.find("Frame1")->x(), 8 + 1000 + 10);
    QCOMPARE(blackPixels(w.frame), kSomethingPixels); // the drawing stays at the top-left
}

void TestMainFrame::canvasTooLargeForMemoryIsReported()
{
    Window w;
    w.drawSomething();
    const QImage drawn = w.frame.canvas().image().copy();
    w.trigger("canvas");
    auto *dialog = w.find("proterty");
    dialog->findChild<QLineEdit *>("Text1")->setText(QStringLiteral("20000"));
    dialog->findChild<QLineEdit *>("Text2")->setText(QStringLiteral("20000"));
    w.interaction.expectInform();
    // Address space for the process as it is and 256 MiB more, far from the 1.6 GB asked for.
    QFile status(QStringLiteral("/proc/self/status"));
    QVERIFY(status.open(QIODevice::ReadOnly));
    qint64 usedKiB = 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            usedKiB = line.mid(7).trimmed().split(' ').first().toLongLong();
    QVERIFY(usedKiB > 0);
    rlimit old {};
    QCOMPARE(getrlimit(RLIMIT_AS, &old), 0);
    rlimit tight = old;
    tight.rlim_cur = rlim_t(usedKiB + 256 * 1024) * 1024;
    QCOMPARE(setrlimit(RLIMIT_AS, &tight), 0);
    dialog->findChild<QPushButton *>("Command1")->click();
    QCOMPARE(setrlimit(RLIMIT_AS, &old), 0);
    QCOMPARE(w.interaction.dialogs().last().icon, Interaction::Icon::Warning);
    QVERIFY(w.interaction.lastMessage().contains(QStringLiteral("20000 × 20000")));
    QCOMPARE(w.frame.canvas().image(), drawn);
    QCOMPARE(w.canvasWidget()->size(), QSize(756, 388));
    // The stroke before stays undoable.
    w.trigger("Toolbar1_button7");
    QCOMPARE(blackPixels(w.frame), 0);
}

void TestMainFrame::badSizeKeepsTheDialogOpen()
{
    Window w;
    w.trigger("canvas");
    auto *dialog = w.find("proterty");
    dialog->findChild<QLineEdit *>("Text2")->setText(QStringLiteral("宽"));
    dialog->findChild<QPushButton *>("Command1")->click();
    QVERIFY(dialog->isVisible());
    QCOMPARE(w.canvasWidget()->size(), QSize(756, 388));
    dialog->findChild<QPushButton *>("Command2")->click();
    QTRY_VERIFY(!w.frame.findChild<QWidget *>(QStringLiteral("proterty")));
}

void TestMainFrame::imageDialogScalesThePicture()
{
    Window w;
    w.frame.canvas().setPicture(imageFromAscii(QStringList(388, QString(756, u'b'))));
    w.trigger("image");
    auto *dialog = w.find("imagexy");
    QCOMPARE(dialog->windowTitle(), QStringLiteral("调整图片大小"));
    dialog->findChild<QLineEdit *>("Text1")->setText(QStringLiteral("100"));
    dialog->findChild<QLineEdit *>("Text2")->setText(QStringLiteral("200"));
    dialog->findChild<QPushButton *>("Command1")->click();
    QCOMPARE(w.canvasWidget()->size(), QSize(756, 388));
    QCOMPARE(countPixels(w.frame.canvas().image(), qRgb(0, 0, 255)), 200 * 100);
}

void TestMainFrame::canvasMoveTakesTheSidePanelAlong()
{
    Window w;
    w.trigger("move");
    QCOMPARE(w.frame.tools().tool(), Tool::Move);
    QCOMPARE(w.canvasWidget()->cursor().shape(), Qt::SizeAllCursor);
    w.mouse(QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
    w.mouse(QEvent::MouseMove, QPoint(70, 80), Qt::NoButton, Qt::LeftButton);
    w.mouse(QEvent::MouseButtonRelease, QPoint(50, 50), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(w.canvasWidget()->pos(), QPoint(28, 38));
    QCOMPARE(w.find("Picture2")->pos(), QPoint(28 + 756 + 10, 38));
    QCOMPARE(w.find("Picture3")->pos(), QPoint(28 + 756 + 10, 38 + 240));
    QCOMPARE(w.find("Picture5")->pos(), QPoint(28 + 756 + 18, 38 + 248));
    QCOMPARE(w.canvasWidget()->cursor().shape(), Qt::ArrowCursor);
}

void TestMainFrame::maximisedWindowSizesTheCanvas()
{
    Window w;
    w.frame.showMaximized();
    QTRY_VERIFY(w.frame.isMaximized());
    QTest::qWait(50);
    const double perPixel = twipsPerPixel(w.frame.logicalDpiX());
    const QSize outer = w.frame.frameGeometry().size();
    const QSize expected = maximisedCanvasSize(
        QSize(qRound(outer.width() * perPixel), qRound(outer.height() * perPixel)));
    QCOMPARE(w.canvasWidget()->size(), expected);
    QCOMPARE(w.find("Picture2")->pos(), QPoint(8 + expected.width() + 10, 8));
}

void TestMainFrame::viewToggles()
{
    Window w;
    QWidget *palette = w.find("Picture2");
    QAction *colourBox = w.find<QAction>("color_box");
    QVERIFY(colourBox->isChecked());
    colourBox->trigger();
    QVERIFY(!palette->isVisible());
    QVERIFY(!colourBox->isChecked());
    QVERIFY(w.find("Picture3")->isVisible());
    QVERIFY(w.find("Picture5")->isVisible());
    colourBox->trigger();
    QVERIFY(palette->isVisible());
    QVERIFY(colourBox->isChecked());

    w.trigger("tool_box");
    QVERIFY(!w.find("Toolbar2")->isVisible());
    QVERIFY(w.find("Toolbar1")->isVisible());
    w.trigger("status");
    QVERIFY(!w.frame.statusBar()->isVisible());
    QVERIFY(!w.find<QAction>("status")->isChecked());
}

void TestMainFrame::paletteSetsBothColours()
{
    Window w;
    QWidget *palette = w.find("Picture2");
    QTest::mouseClick(palette, Qt::LeftButton, {}, paletteCell(4).center()); // red
    QTest::mouseClick(palette, Qt::RightButton, {}, paletteCell(13).center()); // navy
    QCOMPARE(w.frame.tools().primaryColour(), QColor(255, 0, 0));
    QCOMPARE(w.frame.tools().secondaryColour(), QColor(0, 0, 128));
    QWidget *primary = w.find("Picture5");
    QCOMPARE(QColor(primary->grab().toImage().pixel(8, 8)), QColor(255, 0, 0));
    QCOMPARE(QColor(w.find("Picture4")->grab().toImage().pixel(8, 8)), QColor(0, 0, 128));
    // A right-button stroke draws in the secondary colour.
    w.frame.tools().chooseTool(Tool::Pen);
    w.mouse(QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton, Qt::RightButton);
    w.mouse(QEvent::MouseMove, QPoint(20, 5), Qt::NoButton, Qt::RightButton);
    w.mouse(QEvent::MouseButtonRelease, QPoint(20, 5), Qt::RightButton, Qt::NoButton);
    // x 5 to 20 inclusive.
    QCOMPARE(countPixels(w.frame.canvas().image(), qRgb(0, 0, 128)), 16);
}

void TestMainFrame::customColourCancelKeepsTheColour()
{
    Window w;
    w.frame.tools().setPrimaryColour(QColor(10, 20, 30));
    w.interaction.expectColour(std::nullopt);
    w.trigger("color");
    QCOMPARE(w.frame.tools().primaryColour(), QColor(10, 20, 30));
    w.interaction.expectColour(QColor(200, 100, 50));
    w.trigger("color");
    QCOMPARE(w.frame.tools().primaryColour(), QColor(200, 100, 50));
}

void TestMainFrame::lineWidthList()
{
    Window w;
    auto *combo = w.find<QComboBox>("Combo1");
    QCOMPARE(combo->count(), 112);
    for (const auto &[position, width] :
        { std::pair { 8, 9 }, std::pair { 111, 112 }, std::pair { 0, 1 } }) {
        combo->setCurrentIndex(position);
        emit combo->activated(position);
        QCOMPARE(w.frame.canvas().penWidth(), width);
    }
    combo->setCurrentIndex(5);
    emit combo->activated(5);
    w.trigger("Toolbar2_button1"); // the pen goes back to the first width
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(w.frame.canvas().penWidth(), 1);
}

void TestMainFrame::aboutBoxLines()
{
    Window w;
    w.interaction.expectInform();
    w.trigger("about");
    const QStringList lines = w.interaction.dialogs().last().text.split(u'\n');
    QCOMPARE(lines.size(), 3);
    // The version is the one --version prints.
    QVERIFY(!quelvoVersion().isEmpty());
    QVERIFY2(lines[0].endsWith(QStringLiteral("版本 ") + quelvoVersion()), qPrintable(lines[0]));
    QVERIFY(lines[1].isEmpty());
    QVERIFY(!lines[2].isEmpty());
}

void TestMainFrame::zoomPanelFollowsTheZoomTool()
{
    Window w;
    w.drawSomething();
    w.trigger("Toolbar2_button9");
    QWidget *panel = w.find("Frame1");
    QVERIFY(panel->isVisible());
    QCOMPARE(qobject_cast<QGroupBox *>(panel)->title(), QStringLiteral("放缩"));
    QWidget *enlarge = w.find("Label2");
    QCOMPARE(qobject_cast<QLabel *>(enlarge)->text(), QStringLiteral("放大2  倍"));
    QCOMPARE(enlarge->cursor().shape(), Qt::BitmapCursor);
    QTest::mouseClick(enlarge, Qt::LeftButton);
    QVERIFY(!w.canvasWidget()->isVisible());
    QWidget *view = w.find("Picture1_copy2");
    QVERIFY(view->isVisible());
    QCOMPARE(view->pos(), w.canvasWidget()->pos());
    // Another tool hides the panel but leaves the view.
    w.trigger("Toolbar2_button1");
    QVERIFY(!panel->isVisible());
    QVERIFY(view->isVisible());
    w.trigger("Toolbar2_button9");
    QTest::mouseClick(w.find("Label6"), Qt::LeftButton);
    QVERIFY(w.canvasWidget()->isVisible());
    QVERIFY(!view->isVisible());
    QVERIFY(!panel->isVisible());
    QCOMPARE(blackPixels(w.frame), kSomethingPixels * 4); // the stroke doubled
}

void TestMainFrame::doubleClickReachesThePolygon()
{
    Window w;
    w.trigger("Toolbar2_button14");
    QTest::mouseClick(w.canvasWidget(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(w.canvasWidget(), Qt::LeftButton, {}, QPoint(60, 10));
    // A double-click arrives as press, release, double-click, release.
    w.mouse(QEvent::MouseButtonPress, QPoint(60, 40), Qt::LeftButton, Qt::LeftButton);
    w.mouse(QEvent::MouseButtonRelease, QPoint(60, 40), Qt::LeftButton, Qt::NoButton);
    w.mouse(QEvent::MouseButtonDblClick, QPoint(60, 40), Qt::LeftButton, Qt::LeftButton);
    w.mouse(QEvent::MouseButtonRelease, QPoint(60, 40), Qt::LeftButton, Qt::NoButton);
    // Vertices (10, 10), (60, 10), (60, 40); the closing edge back to (10, 10).
    const QImage &image = w.frame.canvas().image();
    QCOMPARE(QColor(image.pixel(35, 10)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(60, 25)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(35, 25)), QColor(Qt::black));
    QCOMPARE(w.frame.history().count(), 3);
}

void TestMainFrame::waveformToolAsksFirst()
{
    Window w;
    auto *wave = w.frame.findChild<WaveWindow *>();
    QVERIFY(wave);
    QVERIFY(!wave->isVisible());
    w.trigger("Toolbar2_button8");
    w.interaction.expectConfirm(false);
    w.press(QPoint(200, 150));
    QCOMPARE(w.interaction.dialogs().last().text, QStringLiteral("确定要在这里插入波形？"));
    QCOMPARE(w.interaction.dialogs().last().title, QStringLiteral("波形插入对话框"));
    QVERIFY(!wave->isVisible());
    w.interaction.expectConfirm(true);
    w.press(QPoint(210, 160));
    QVERIFY(wave->isVisible());
    QCOMPARE(w.frame.canvas().currentPoint(), QPointF(210, 160));
    wave->close();
}

void TestMainFrame::textToolReusesItsWindow()
{
    Window w;
    w.trigger("Toolbar2_button7");
    w.press(QPoint(100, 50));
    QCOMPARE(w.frame.canvas().currentPoint(), QPointF(100, 50));
    QCOMPARE(w.frame.findChildren<IntextWindow *>().size(), 1);
    IntextWindow *text = w.frame.findChild<IntextWindow *>();
    QVERIFY(text->isVisible());
    w.press(QPoint(30, 40));
    QCOMPARE(w.frame.findChildren<IntextWindow *>().size(), 1);
    QCOMPARE(w.frame.findChild<IntextWindow *>(), text);
    QCOMPARE(w.frame.canvas().currentPoint(), QPointF(30, 40));
    text->close();
}

void TestMainFrame::componentButtonArmsTheStamp()
{
    Window w;
    w.trigger("Toolbar1_button8");
    QCOMPARE(w.frame.tools().tool(), Tool::Stamp);
    QCOMPARE(w.find<QLabel>("panel2")->text(), QStringLiteral("在图片上插入元器件"));
    QVERIFY(dynamic_cast<const StampTool &>(*w.frame.tools().toolFor(Tool::Stamp)).visible());
    auto *device = w.frame.findChild<DeviceWindow *>();
    QVERIFY(device && device->isVisible());
    QImage symbol(40, 20, QImage::Format_RGB32);
    symbol.fill(Qt::white);
    symbol.setPixel(5, 5, qRgb(0, 0, 0));
    emit device->armed(symbol);
    QVERIFY(w.frame.tools().placing());
    w.mouse(QEvent::MouseMove, QPoint(300, 200), Qt::NoButton, Qt::NoButton);
    w.press(QPoint(260, 160)); // on the stamp, whose corner is at (250, 150)
    QCOMPARE(QColor(w.frame.canvas().image().pixel(255, 155)), QColor(Qt::black));
    QCOMPARE(blackPixels(w.frame), 1); // the symbol's one black pixel
    device->close();
}

void TestMainFrame::hiddenModeKey()
{
    Window w;
    // Ctrl+M stays the canvas move.
    QTest::keyClick(&w.frame, Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(w.frame.tools().tool(), Tool::Move);
    QVERIFY(w.frame.menuBar()->isVisible());

    QCOMPARE(MainFrame::hiddenModeKey(), QKeySequence(QStringLiteral("Ctrl+Shift+M")));
    QTest::keyClick(&w.frame, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!w.frame.menuBar()->isVisible());
    QVERIFY(!w.canvasWidget()->isVisible());
    QVERIFY(!w.find("CoolBar1")->isVisible());
    QVERIFY(!w.frame.statusBar()->isVisible());
    QVERIFY(!w.find("Picture2")->isVisible());
    QWidget *love = w.find("love");
    QVERIFY(love->isVisible());
    QCOMPARE(qobject_cast<QLabel *>(love)->text(), QStringLiteral("我爱我老婆!!"));
    // From 200 it steps to 195, turns, then swings between 220 and 320. Each place lasts one
    // 50 ms tick, so the places are sampled far more often than that, not waited for one by one.
    QList<int> places { love->x() };
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000 && !(places.contains(320) && places.last() < 320)) {
        QTest::qWait(2);
        if (love->x() != places.last())
            places.append(love->x());
    }
    QCOMPARE(places.mid(0, 3), QList<int>({ 200, 195, 200 }));
    QCOMPARE(places.last(), 315);
    QCOMPARE(*std::max_element(places.begin(), places.end()), 320);
}

void TestMainFrame::cutAndCopyReachTheSystemClipboard()
{
    Window w;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("别的程序放的文字"));
    // Before any selection there is nothing to copy; another program's clipboard stays.
    w.trigger("Toolbar1_button5");
    QCOMPARE(clipboard->text(), QStringLiteral("别的程序放的文字"));

    w.drawSomething(); // the stroke along y = 10
    w.trigger("Toolbar2_button10");
    w.mouse(QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    w.mouse(QEvent::MouseMove, QPoint(55, 25), Qt::NoButton, Qt::LeftButton);
    w.mouse(QEvent::MouseButtonRelease, QPoint(55, 25), Qt::LeftButton, Qt::NoButton);
    const QImage selected = w.frame.canvas().image().copy(QRect(5, 5, 50, 20));
    QCOMPARE(countPixels(selected, qRgb(0, 0, 0)), 45); // x 10 to 54
    w.trigger("Toolbar1_button5");
    QCOMPARE(clipboard->image().convertToFormat(QImage::Format_RGB32), selected);

    // 粘贴 keeps taking draw's own buffer, whatever the system clipboard holds by then.
    QImage blue(50, 20, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    clipboard->setImage(blue);
    w.trigger("Toolbar1_button6");
    QCOMPARE(w.frame.canvas().image().copy(QRect(5, 5, 50, 20)), selected);

    w.trigger("Toolbar1_button4");
    QCOMPARE(clipboard->image().convertToFormat(QImage::Format_RGB32), selected);
    // The cut whitens the selection and its right and bottom edges: x 10 to 55 of the stroke.
    QCOMPARE(countPixels(w.frame.canvas().image(), qRgb(0, 0, 0)), kSomethingPixels - 46);
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(kLimitedSave))
        return saveUnderTheLimit(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestMainFrame test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_mainframe.moc"
