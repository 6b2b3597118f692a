#include "mainframe.h"

#include "backdrop_widget.h"
#include "canvas/file_commands.h"
#include "canvas/image_commands.h"
#include "canvas/line_widths.h"
#include "canvas/side_panel.h"
#include "canvas/twips.h"
#include "canvas_widget.h"
#include "device_window.h"
#include "draw_resources.h"
#include "intext_window.h"
#include "palette_widget.h"
#include "size_dialog.h"
#include "swatch_widget.h"
#include "wave_window.h"
#include "widgets/clickable_label.h"
#include "widgets/qt_interaction.h"
#include "zoom_view_widget.h"

#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Design places inside the drawing area.
constexpr QPoint kCanvasPlace(8, 8);
constexpr int kZoomPanelTop = 300;
constexpr int kAreaMargin = 8;
const QColor kSwatchFrameColour(192, 192, 255);

} // namespace

QKeySequence MainFrame::hiddenModeKey()
{
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M);
}

MainFrame::MainFrame(Interaction *interaction, QWidget *parent)
    : QMainWindow(parent)
    , m_interaction(interactionFor(this, interaction, m_ownInteraction))
    , m_canvas(kStartCanvasSize)
    , m_tools(m_canvas, m_history)
{
    setObjectName(QStringLiteral("mainframe"));
    setWindowTitle(QStringLiteral("微型画图板"));

    m_central = new BackdropWidget(this);
    setCentralWidget(m_central);
    buildMenus();
    buildToolbars();
    buildArea();
    buildStatusBar();

    // The waveform window is loaded with the main window, hidden.
    m_wave = new WaveWindow(m_canvas, this);
    m_wave->setInteraction(*m_interaction);

    // Styled and sized when the hidden mode first shows it: its bold font is not loaded before.
    m_love = new QLabel(QStringLiteral("我爱我老婆!!"), m_central);
    m_love->setObjectName(QStringLiteral("love"));
    m_love->hide();
    m_loveTimer.setObjectName(QStringLiteral("Timer3"));
    m_loveTimer.setInterval(50);
    connect(&m_loveTimer, &QTimer::timeout, this, &MainFrame::stepLoveLabel);

    connect(&m_tools, &ToolMachine::statusTextChanged, m_statusPanel, &QLabel::setText);
    connect(&m_tools, &ToolMachine::positionTextChanged, m_positionPanel, &QLabel::setText);
    connect(&m_tools, &ToolMachine::coloursChanged, this, &MainFrame::showColours);
    connect(&m_tools, &ToolMachine::widthPositionChanged, this, [this](int position) {
        const QSignalBlocker block(m_widths);
        m_widths->setCurrentIndex(position);
    });
    connect(&m_tools, &ToolMachine::textRequested, this, &MainFrame::showTextWindow);
    connect(&m_tools, &ToolMachine::waveformRequested, this, &MainFrame::askForWaveform);
    connect(&m_tools, &ToolMachine::canvasMoveRequested, this, [this](QPointF delta) {
        m_canvasWidget->move(m_canvasWidget->pos() + delta.toPoint());
        placeSidePanel(SidePanelMove::LeftColumnAndTops);
    });

    move(twipsToPixels(2000, 1000, logicalDpiX()));
    placeSidePanel(SidePanelMove::LeftColumnAndTops);
    const QSize area = m_area->minimumSize();
    resize(area.width(),
        menuBar()->sizeHint().height() + m_coolBar->sizeHint().height() + area.height()
            + statusBar()->sizeHint().height());
}

MainFrame::~MainFrame()
{
    // The child windows and the canvas widget refer to the canvas and the tools, which are
    // members and so die before QWidget deletes the children: delete those children first.
    delete m_wave;
    delete m_intext;
    delete m_device;
    delete m_canvasDialog;
    delete m_imageDialog;
    delete takeCentralWidget();
}

void MainFrame::buildMenus()
{
    auto item = [this](QMenu *menu, const char *name, const QString &text, const QKeySequence &key,
                    auto slot) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    auto menu = [this](const char *name, const QString &text) {
        QMenu *m = menuBar()->addMenu(text);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };

    QMenu *file = menu("file", QStringLiteral("文件(&F)"));
    item(file, "new", QStringLiteral("新建(&N)"), QKeySequence(QStringLiteral("Ctrl+N")),
        [this] { newCanvas(NewVersion::Menu); });
    item(file, "open", QStringLiteral("打开(&O)"), QKeySequence(QStringLiteral("Ctrl+O")),
        &MainFrame::openFile);
    item(file, "save", QStringLiteral("保存(&S)"), QKeySequence(QStringLiteral("Ctrl+S")),
        &MainFrame::saveFile);
    file->addSeparator()->setObjectName(QStringLiteral("m1"));
    item(file, "quit", QStringLiteral("退出(&Q)"), QKeySequence(QStringLiteral("Ctrl+Q")),
        &QCoreApplication::quit);

    QMenu *look = menu("look", QStringLiteral("查看(&V)"));
    for (QAction *toggle :
        { item(look, "color_box", QStringLiteral("颜料盒(&C)"),
              QKeySequence(QStringLiteral("Ctrl+B")), &MainFrame::toggleColourBox),
            item(look, "tool_box", QStringLiteral("工具箱(&T)"),
                QKeySequence(QStringLiteral("Ctrl+T")), &MainFrame::toggleToolBox),
            item(look, "status", QStringLiteral("状态栏(&A)"),
                QKeySequence(QStringLiteral("Ctrl+A")), &MainFrame::toggleStatusBar) }) {
        toggle->setCheckable(true);
        toggle->setChecked(true);
    }

    QMenu *edit = menu("edit", QStringLiteral("编辑(&E)"));
    item(edit, "canvas", QStringLiteral("调整画布大小(&P)"), QKeySequence(QStringLiteral("Ctrl+P")),
        &MainFrame::showCanvasDialog);
    item(edit, "image", QStringLiteral("调整图像大小(&I)"), QKeySequence(QStringLiteral("Ctrl+I")),
        &MainFrame::showImageDialog);
    edit->addSeparator()->setObjectName(QStringLiteral("m2"));
    item(edit, "hturn", QStringLiteral("水平翻转(&H)"), QKeySequence(QStringLiteral("Ctrl+H")),
        [this] { flipLeftRight(m_canvas); });
    item(edit, "vturn", QStringLiteral("垂直翻转(&V)"), QKeySequence(QStringLiteral("Ctrl+V")),
        [this] { flipTopBottom(m_canvas); });
    item(edit, "move", QStringLiteral("移动画布(&M)"), QKeySequence(QStringLiteral("Ctrl+M")),
        &MainFrame::chooseMove);
    item(edit, "color", QStringLiteral("自定义颜色(&C)"), QKeySequence(QStringLiteral("Ctrl+C")),
        &MainFrame::customColour);

    QMenu *help = menu("help", QStringLiteral("帮助(&H)"));
    item(help, "about", QStringLiteral("关于绘图工具(&A)..."), QKeySequence(),
        &MainFrame::showAbout);

    auto *hidden = new QAction(this);
    hidden->setObjectName(QStringLiteral("hidden_mode"));
    hidden->setShortcut(hiddenModeKey());
    connect(hidden, &QAction::triggered, this, &MainFrame::enterHiddenMode);
    addAction(hidden);
}

void MainFrame::buildToolbars()
{
    m_coolBar = new QWidget(m_central);
    m_coolBar->setObjectName(QStringLiteral("CoolBar1"));
    auto *band = new QHBoxLayout(m_coolBar);
    band->setContentsMargins(4, 2, 4, 2);
    band->setSpacing(6);
    // Both toolbars and the line widths share one row beside each other.
    m_coolBar->setStyleSheet(
        QStringLiteral("QToolBar { spacing: 0px; border: none; } QToolButton { padding: 1px; }"));

    m_toolbar1 = new QToolBar(m_coolBar);
    m_toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar1->setIconSize(QSize(24, 24));
    struct Button
    {
        const char *icon;
        QString tip;
        std::function<void()> act;
    };
    const Button buttons1[] = {
        { "new", QStringLiteral("新建"), [this] { newCanvas(NewVersion::Toolbar); } },
        { "open", QStringLiteral("打开"), [this] { openFile(); } },
        { "save", QStringLiteral("保存"), [this] { saveFile(); } },
        { "cut", QStringLiteral("剪切"), [this] { cutSelection(); } },
        { "copy", QStringLiteral("复制"), [this] { copySelection(); } },
        { "paste", QStringLiteral("粘贴"), [this] { m_tools.paste(); } },
        { "undo", QStringLiteral("撤销"), [this] { m_tools.undo(); } },
        { "component", QStringLiteral("插入元器件"), [this] { showComponentWindow(); } },
    };
    int n = 0;
    for (const Button &button : buttons1) {
        QAction *action
            = m_toolbar1->addAction(toolbarIcon(QString::fromLatin1(button.icon)), button.tip);
        action->setObjectName(QStringLiteral("Toolbar1_button%1").arg(++n));
        action->setToolTip(button.tip);
        connect(action, &QAction::triggered, this, button.act);
        // Groups: files, clipboard, undo, components.
        if (n == 3 || n == 6 || n == 7)
            m_toolbar1->addSeparator();
    }

    m_toolbar2 = new QToolBar(m_coolBar);
    m_toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    m_toolbar2->setIconSize(QSize(24, 24));
    m_toolGroup = new QActionGroup(this);
    m_toolGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    n = 0;
    for (const ToolMachine::ToolBoxButton &entry : m_tools.toolBox()) {
        const ToolButton &button = entry.button;
        QAction *action = m_toolbar2->addAction(toolbarIcon(button.picture), button.toolTip);
        action->setObjectName(QStringLiteral("Toolbar2_button%1").arg(++n));
        action->setToolTip(button.toolTip);
        action->setCheckable(true);
        m_toolGroup->addAction(action);
        const Tool tool = entry.tool;
        connect(action, &QAction::triggered, this, [this, tool] { chooseToolButton(tool); });
    }

    m_widthFrame = new QGroupBox(QStringLiteral("选择线宽"), m_coolBar);
    m_widthFrame->setObjectName(QStringLiteral("Frame2"));
    auto *frameLayout = new QHBoxLayout(m_widthFrame);
    frameLayout->setContentsMargins(6, 2, 6, 4);
    m_widths = new QComboBox(m_widthFrame);
    m_widths->setObjectName(QStringLiteral("Combo1"));
    m_widths->addItems(lineWidthEntries());
    m_widths->setMaxVisibleItems(20);
    m_widths->setCurrentIndex(0);
    frameLayout->addWidget(m_widths);
    connect(m_widths, &QComboBox::activated, &m_tools, &ToolMachine::setWidthPosition);

    auto *divider = new QFrame(m_coolBar);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    band->addWidget(m_toolbar1);
    band->addWidget(divider);
    band->addWidget(m_toolbar2);
    band->addWidget(m_widthFrame);
    band->addStretch();
}

void MainFrame::buildArea()
{
    m_scroll = new QScrollArea(m_central);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_area = new QWidget;
    m_area->setObjectName(QStringLiteral("area"));
    m_area->setAutoFillBackground(false);

    m_canvasWidget = new CanvasWidget(m_canvas, m_tools, m_area);
    m_canvasWidget->move(kCanvasPlace);
    m_zoomWidget = new ZoomViewWidget(m_area);

    m_palette = new PaletteWidget(m_area);
    connect(m_palette, &PaletteWidget::picked, this,
        [this](const QColor &colour, Qt::MouseButton button) {
            if (button == Qt::RightButton)
                m_tools.setSecondaryColour(colour);
            else
                m_tools.setPrimaryColour(colour);
        });
    m_swatchFrame
        = new SwatchWidget(QStringLiteral("Picture3"), QSize(41, 41), kSwatchFrameColour, m_area);
    m_secondarySwatch
        = new SwatchWidget(QStringLiteral("Picture4"), QSize(17, 17), Qt::white, m_swatchFrame);
    m_secondarySwatch->move(16, 16);
    m_primarySwatch
        = new SwatchWidget(QStringLiteral("Picture5"), QSize(17, 17), Qt::black, m_area);
    m_primarySwatch->setToolTip(QStringLiteral("左键颜色"));
    m_secondarySwatch->setToolTip(QStringLiteral("右键颜色"));

    m_zoomPanel = new QGroupBox(QStringLiteral("放缩"), m_area);
    m_zoomPanel->setObjectName(QStringLiteral("Frame1"));
    auto *zoomLayout = new QVBoxLayout(m_zoomPanel);
    zoomLayout->setSpacing(6);
    struct ZoomLabel
    {
        const char *name;
        QString text;
        std::function<void()> act;
    };
    const ZoomLabel labels[] = {
        { "Label2", QStringLiteral("放大2  倍"), [this] { zoom(true, 2); } },
        { "Label4", QStringLiteral("放大1.5倍"), [this] { zoom(true, 1.5); } },
        { "Label3", QStringLiteral("缩小2  倍"), [this] { zoom(false, 2); } },
        { "Label7", QStringLiteral("缩小1.5倍"), [this] { zoom(false, 1.5); } },
        { "Label6", QStringLiteral("确定"), [this] { applyZoom(); } },
        { "Label5", QStringLiteral("返回"), [this] { discardZoom(); } },
    };
    for (const ZoomLabel &label : labels) {
        auto *clickable = new ClickableLabel(m_zoomPanel);
        clickable->setObjectName(QString::fromLatin1(label.name));
        clickable->setText(label.text);
        clickable->setCursor(zoomCursor());
        zoomLayout->addWidget(clickable);
        connect(clickable, &ClickableLabel::clicked, this, label.act);
    }
    m_zoomPanel->adjustSize();
    m_zoomPanel->move(0, kZoomPanelTop);
    m_zoomPanel->hide();

    m_scroll->setWidget(m_area);
    // setWidget() makes the area opaque; it stays clear so the window's picture shows through.
    m_area->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(m_central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_coolBar);
    layout->addWidget(m_scroll, 1);
}

void MainFrame::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    m_positionPanel = new QLabel(QStringLiteral("当前鼠标位置x=0,y=0"));
    m_positionPanel->setObjectName(QStringLiteral("panel1"));
    m_statusPanel = new QLabel(QStringLiteral("当前无操作"));
    m_statusPanel->setObjectName(QStringLiteral("panel2"));
    bar->addWidget(m_positionPanel, 1);
    bar->addWidget(m_statusPanel, 1);
}

void MainFrame::placeSidePanel(SidePanelMove which)
{
    const SidePanel panel = sidePanelFor(m_canvasWidget->geometry());
    if (which == SidePanelMove::LeftColumnAndTops) {
        m_palette->move(panel.palette);
        m_swatchFrame->move(panel.swatchFrame);
        m_primarySwatch->move(panel.primarySwatch);
    } else {
        m_palette->move(panel.palette.x(), m_palette->y());
        m_swatchFrame->move(panel.swatchFrame.x(), m_swatchFrame->y());
        m_primarySwatch->move(panel.primarySwatch.x(), m_primarySwatch->y());
    }
    m_primarySwatch->raise();
    m_zoomPanel->move(panel.zoomPanelLeft, m_zoomPanel->y());
    updateAreaSize();
}

void MainFrame::followCanvasSize()
{
    m_canvasWidget->followSurfaceSize();
    placeSidePanel(SidePanelMove::LeftColumn);
}

void MainFrame::updateAreaSize()
{
    // Room for everything that may show, so the scroll bars reach a large canvas.
    QRect bounds = m_canvasWidget->geometry() | m_palette->geometry() | m_swatchFrame->geometry()
        | m_zoomPanel->geometry();
    if (m_zoomWidget->isVisible())
        bounds |= m_zoomWidget->geometry();
    m_area->setMinimumSize(bounds.right() + 1 + kAreaMargin, bounds.bottom() + 1 + kAreaMargin);
}

void MainFrame::showColours()
{
    m_primarySwatch->setColour(m_tools.primaryColour());
    m_secondarySwatch->setColour(m_tools.secondaryColour());
}
