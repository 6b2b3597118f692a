#pragma once

#include "canvas/size_entry.h"
#include "canvas/surface.h"
#include "canvas/tool_machine.h"
#include "canvas/undo_history.h"
#include "canvas/zoom_view.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <memory>

enum class NewVersion;

class BackdropWidget;
class CanvasWidget;
class DeviceWindow;
class IntextWindow;
class Interaction;
class PaletteWidget;
class QActionGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QScrollArea;
class QToolBar;
class SizeDialog;
class SwatchWidget;
class WaveWindow;
class ZoomViewWidget;

// The main window `mainframe` "微型画图板": the canvas with its tools, menus and toolbars, the
// colour box, the line widths, the zoom panel and the status bar. The window is wiring: the
// drawing is done by the Surface and the ToolMachine, the file commands by file_commands.h.
//
// Its files follow the menus: mainframe.cpp builds the window, mainframe_file.cpp the file
// menu, mainframe_edit.cpp the edit menu and clipboard, mainframe_view.cpp the look menu, the
// zoom panel, the maximised-window rule and the hidden display mode, mainframe_tools.cpp the
// tool box and the insert windows.
class MainFrame : public QMainWindow
{
    Q_OBJECT
public:
    // Without an Interaction the window uses Qt's dialogs.
    explicit MainFrame(Interaction *interaction = nullptr, QWidget *parent = nullptr);
    ~MainFrame() override;

    Surface &canvas() { return m_canvas; }
    ToolMachine &tools() { return m_tools; }
    UndoHistory &history() { return m_history; }

    // Opens the picture at path as the open command does with the file it was given (a file
    // that cannot be read is reported and leaves the canvas as it was). False when not opened.
    bool openPath(const QString &path);

    // The hidden display mode's key; Ctrl+M belongs to the canvas-move menu item.
    static QKeySequence hiddenModeKey();
    // The about box: a version line, an empty line, a credit line.
    static QString aboutText();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildToolbars();
    void buildArea();
    void buildStatusBar();

    // File menu and Toolbar1 buttons 1–3, 7.
    void newCanvas(NewVersion version);
    void openFile();
    void saveFile();

    // Edit menu.
    void showCanvasDialog();
    void showImageDialog();
    void applyCanvasSize(const SizeEntry &size);
    void applyImageSize(const SizeEntry &size);
    void chooseMove();
    void customColour();
    // Toolbar1's cut and copy: the selection goes to draw's own buffer, which 粘贴 uses, and to
    // the system clipboard as a picture, so other programs (Tikedit's 截屏) can take it.
    void cutSelection();
    void copySelection();
    void shareClipboard();

    // Look menu, zoom panel, window rules.
    void toggleColourBox();
    void toggleToolBox();
    void toggleStatusBar();
    void zoom(bool enlarge, double factor);
    void applyZoom();
    void discardZoom();
    void applyMaximisedRule();
    void enterHiddenMode();
    void stepLoveLabel();

    // Tool box and the insert windows.
    void chooseToolButton(Tool tool);
    void showComponentWindow();
    void askForWaveform(QPointF at);
    void showTextWindow();
    void showAbout();

    // Side-panel rule: the left column follows every change of the canvas, the tops only a move
    // of it or a maximised window.
    enum class SidePanelMove { LeftColumn, LeftColumnAndTops };
    void placeSidePanel(SidePanelMove which);
    // The canvas widget takes the canvas's new size and the left column follows it.
    void followCanvasSize();
    void updateAreaSize();
    void showColours();

    std::unique_ptr<Interaction> m_ownInteraction;
    Interaction *m_interaction;
    Surface m_canvas;
    UndoHistory m_history;
    ToolMachine m_tools;
    ZoomView m_zoom;

    BackdropWidget *m_central = nullptr;
    QWidget *m_coolBar = nullptr;
    QToolBar *m_toolbar1 = nullptr;
    QToolBar *m_toolbar2 = nullptr;
    QActionGroup *m_toolGroup = nullptr;
    QGroupBox *m_widthFrame = nullptr;
    QComboBox *m_widths = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_area = nullptr;
    CanvasWidget *m_canvasWidget = nullptr;
    ZoomViewWidget *m_zoomWidget = nullptr;
    PaletteWidget *m_palette = nullptr;
    SwatchWidget *m_swatchFrame = nullptr;
    SwatchWidget *m_secondarySwatch = nullptr;
    SwatchWidget *m_primarySwatch = nullptr;
    QGroupBox *m_zoomPanel = nullptr;
    QLabel *m_positionPanel = nullptr;
    QLabel *m_statusPanel = nullptr;
    QLabel *m_love = nullptr;
    QTimer m_loveTimer;
    int m_loveDirection = 1;
    bool m_hiddenMode = false;

    WaveWindow *m_wave = nullptr;
    QPointer<IntextWindow> m_intext;
    QPointer<DeviceWindow> m_device;
    QPointer<SizeDialog> m_canvasDialog;
    QPointer<SizeDialog> m_imageDialog;
};
