#include "wave_window.h"

#include "canvas/surface.h"
#include "canvas/tool_machine.h"
#include "canvas/twips.h"
#include "draw_resources.h"
#include "wave_view.h"
#include "widgets/qt_interaction.h"
#include "wimage_dialog.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

constexpr QSize kPreviewDesignSize(777, 225);

const QString kHelpText = QStringLiteral(
    "请先选择波形，然后输入（或者拉动滑块）波形的幅度和频率，最后单击预览波形，"
    "确定要插入的波形后单击插入波形，这样软件会将生成的波形插入到画布的指定位置。\r\n"
    "\r\n"
    "注意：\r\n"
    "1.方波不需要设置频率。\r\n"
    "2.调整周期并不能改变插入波形的画布大小，如要需要改变波形的画布，可以在调整波形大小中设置。");

} // namespace

namespace {

QLineEdit *numberBox(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QSlider *slider(const char *name, int maximum, QWidget *parent)
{
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(0, maximum);
    return s;
}

QPushButton *button(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

WaveWindow::WaveWindow(Surface &canvas, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_canvas(canvas)
    , m_interaction(interactionFor(this, nullptr, m_qtInteraction))
    , m_preview(std::make_unique<Surface>(kPreviewDesignSize))
{
    setObjectName(QStringLiteral("wave"));
    setWindowTitle(QStringLiteral("波形编辑"));

    m_view = new WaveView(*m_preview, this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(m_view);
    scroll->setMinimumSize(kPreviewDesignSize + QSize(4, 4));

    auto *choice = new QWidget(this);
    auto *choiceLayout = new QVBoxLayout(choice);
    choiceLayout->setContentsMargins(0, 0, 0, 0);
    m_sine = new QRadioButton(QStringLiteral("选择正弦波"), choice);
    m_sine->setObjectName(QStringLiteral("Option1"));
    m_square = new QRadioButton(QStringLiteral("选择方波"), choice);
    m_square->setObjectName(QStringLiteral("Option2"));
    m_triangle = new QRadioButton(QStringLiteral("选择三角波"), choice);
    m_triangle->setObjectName(QStringLiteral("Option3"));
    for (QRadioButton *option : { m_sine, m_square, m_triangle })
        choiceLayout->addWidget(option);

    m_amplitude = numberBox("Text1", this);
    m_frequency = numberBox("Text2", this);
    m_duty = numberBox("Text3", this);
    m_periods = numberBox("Text7", this);
    QSlider *amplitudeSlider = slider("Slider1", 100, this);
    QSlider *frequencySlider = slider("Slider2", 50, this);
    QSlider *dutySlider = slider("Slider3", 100, this);
    m_periodSlider = slider("Slider7", 100, this);

    // The wave's own numbers in one frame, the period count with its slider in another.
    auto *parameters = new QGroupBox(QStringLiteral("设置波形参数"), this);
    auto *parameterLayout = new QHBoxLayout(parameters);
    auto *boxes = new QGridLayout;
    parameterLayout->addWidget(choice);
    parameterLayout->addLayout(boxes, 1);
    auto *periodFrame = new QGroupBox(QStringLiteral("调整周期输出个数"), this);
    auto *periodLayout = new QGridLayout(periodFrame);
    const QString names[] = { QStringLiteral("幅度"), QStringLiteral("频率"),
        QStringLiteral("占空比"), QStringLiteral("周期数") };
    const std::pair<QLineEdit *, QSlider *> pairs[] = { { m_amplitude, amplitudeSlider },
        { m_frequency, frequencySlider }, { m_duty, dutySlider }, { m_periods, m_periodSlider } };
    for (int row = 0; row < 4; ++row) {
        // Plain variables, not a structured binding: the lambda below captures the box, which
        // clang before 16 cannot do with a binding.
        QLineEdit *const box = pairs[row].first;
        QSlider *const s = pairs[row].second;
        QGridLayout *grid = row < 3 ? boxes : periodLayout;
        const int at = row < 3 ? row : 0;
        grid->addWidget(new QLabel(names[row], this), at, 0);
        grid->addWidget(box, at, 1);
        grid->addWidget(s, at, 2);
        box->installEventFilter(this);
        // Only a slider moved by hand writes its box: the program's own changes are blocked.
        connect(s, &QSlider::valueChanged, box,
            [box](int value) { box->setText(QString::number(value)); });
    }

    auto *previewButton = button("Command1", QStringLiteral("预览/刷新波形"), this);
    m_insert = button("Command2", QStringLiteral("插入波形"), this);
    auto *sizeButton = button("Command4", QStringLiteral("调整大小"), this);
    auto *clearButton = button("Command5", QStringLiteral("清屏"), this);
    auto *maxButton = button("Command6", QStringLiteral("最大输出"), this);
    auto *helpButton = button("Command7", QStringLiteral("帮助"), this);
    auto *quitButton = button("Command3", QStringLiteral("退出"), this);
    auto *buttons = new QGridLayout;
    QPushButton *const order[]
        = { previewButton, m_insert, sizeButton, clearButton, helpButton, quitButton };
    for (int i = 0; i < 6; ++i)
        buttons->addWidget(order[i], i / 2, i % 2);
    // "MAX" is a period count, so its button sits with the period box.
    periodLayout->addWidget(maxButton, 0, 3);

    m_decorationLabel = new QLabel(this);
    m_decorationLabel->setObjectName(QStringLiteral("Picture5"));
    m_decorationLabel->setFixedSize(175, 113);
    m_decorationLabel->setScaledContents(true);

    auto *statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setSizeGripEnabled(false);
    m_pointer = new QLabel(statusBar);
    m_pointer->setObjectName(QStringLiteral("Panel1"));
    statusBar->addWidget(m_pointer, 1);

    auto *numbers = new QVBoxLayout;
    numbers->addWidget(parameters);
    numbers->addWidget(periodFrame);
    auto *controls = new QHBoxLayout;
    controls->addLayout(numbers, 1);
    controls->addLayout(buttons);
    controls->addWidget(m_decorationLabel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("预览波形："), this));
    layout->addWidget(scroll, 1);
    layout->addLayout(controls);
    layout->addWidget(statusBar);

    m_sizeDialog = new WimageDialog(*m_preview, this);

    // Each waveform has its own largest period count on the slider.
    const std::pair<QRadioButton *, int> periodBounds[]
        = { { m_sine, 100 }, { m_square, 30 }, { m_triangle, 40 } };
    for (const auto &[option, bound] : periodBounds)
        connect(option, &QRadioButton::toggled, this, [this, bound = bound](bool on) {
            if (on)
                chooseWaveform(bound);
        });
    connect(previewButton, &QPushButton::clicked, this, &WaveWindow::previewWave);
    connect(m_insert, &QPushButton::clicked, this, &WaveWindow::insertWave);
    connect(sizeButton, &QPushButton::clicked, this, &WaveWindow::showSizeDialog);
    connect(clearButton, &QPushButton::clicked, this, [this] { m_preview->removePicture(); });
    connect(maxButton, &QPushButton::clicked, this,
        [this] { m_periods->setText(QString::fromUtf16(kMaxPeriods)); });
    connect(helpButton, &QPushButton::clicked, this, &WaveWindow::showHelp);
    connect(quitButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_view, &WaveView::pointerMoved, this,
        [this](QPointF at) { m_pointer->setText(ToolMachine::positionText(at)); });

    load();
}

WaveWindow::~WaveWindow() = default;

void WaveWindow::setInteraction(Interaction &interaction)
{
    m_interaction = &interaction;
}

void WaveWindow::load()
{
    const QSignalBlocker blockSlider(m_periodSlider);
    m_preview->removePicture();
    // Back to the design size, never larger than the preview was at its load; should even that
    // fail, the preview keeps its size.
    static_cast<void>(m_preview->resize(kPreviewDesignSize));
    for (QLineEdit *box : { m_amplitude, m_frequency, m_duty, m_periods })
        box->clear();
    for (QSlider *s : findChildren<QSlider *>()) {
        const QSignalBlocker block(s);
        s->setValue(0);
    }
    m_amplitude->setText(QStringLiteral("请输入幅度"));
    m_frequency->setText(QStringLiteral("请输入频率"));
    m_duty->setText(QStringLiteral("方波占空比(%)"));
    m_insert->hide();
    m_sine->setChecked(true);
    m_periodSlider->setMaximum(100);
    m_periodSlider->setValue(100);
    m_decorationLabel->setPixmap(QPixmap::fromImage(oscilloscopePicture()));
    m_pointer->clear();
}

void WaveWindow::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        move(twipsToPixels(3000, 2000, logicalDpiX()));
        // The boxes empty when they get the focus, so the first focus goes to the choice.
        m_sine->setFocus();
    }
    QWidget::showEvent(event);
}

void WaveWindow::closeEvent(QCloseEvent *event)
{
    m_sizeDialog->close();
    load();
    QWidget::closeEvent(event);
}

bool WaveWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // Coming back from another window is not a new visit of the box.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            static_cast<QLineEdit *>(watched)->clear();
    }
    return QWidget::eventFilter(watched, event);
}

void WaveWindow::chooseWaveform(int periodUpperBound)
{
    const QSignalBlocker block(m_periodSlider);
    m_periodSlider->setMaximum(periodUpperBound);
}

Waveform WaveWindow::selectedWaveform() const
{
    if (m_square->isChecked())
        return Waveform::Square;
    if (m_triangle->isChecked())
        return Waveform::Triangle;
    return Waveform::Sine;
}

void WaveWindow::previewWave()
{
    m_insert->show();
    const WaveBoxes boxes { m_amplitude->text(), m_frequency->text(), m_duty->text(),
        m_periods->text() };
    // The wave takes the canvas's drawing colour, as the text window's print does.
    m_preview->setDrawColour(m_canvas.drawColour());
    drawWave(*m_preview, planWave(selectedWaveform(), boxes, m_preview->height()));
}

void WaveWindow::insertWave()
{
    m_canvas.paintPicture(
        m_preview->image(), roundedPoint(m_canvas.currentPoint() - QPointF(0, 100)));
    close();
}

void WaveWindow::showSizeDialog()
{
    m_sizeDialog->show();
    m_sizeDialog->raise();
}

void WaveWindow::showHelp()
{
    m_interaction->inform(kHelpText, QStringLiteral("帮助"), Interaction::Icon::Information);
}
