#include "wave_window.h"

#include "canvas/surface.h"
#include "canvas/tool_machine.h"
#include "canvas/twips.h"
#include "draw_resources.h"
#include "wave_view.h"
#include "widgets/qt_interaction.h"
#include "wimage_dialog.h"

#include "ui_wave_window.h"

#include <QCloseEvent>
#include <QSignalBlocker>
#include <QStatusBar>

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

WaveWindow::WaveWindow(Surface &canvas, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_ui(std::make_unique<Ui::WaveWindow>())
    , m_canvas(canvas)
    , m_interaction(interactionFor(this, nullptr, m_qtInteraction))
    , m_preview(std::make_unique<Surface>(kPreviewDesignSize))
{
    m_ui->setupUi(this);
    m_view = new WaveView(*m_preview, this);
    m_ui->scroll->setWidget(m_view);
    m_ui->scroll->setMinimumSize(kPreviewDesignSize + QSize(4, 4));
    m_sine = m_ui->Option1;
    m_square = m_ui->Option2;
    m_triangle = m_ui->Option3;
    m_amplitude = m_ui->Text1;
    m_frequency = m_ui->Text2;
    m_duty = m_ui->Text3;
    m_periods = m_ui->Text7;
    m_periodSlider = m_ui->Slider7;
    m_insert = m_ui->Command2;
    m_decorationLabel = m_ui->Picture5;

    const std::pair<QLineEdit *, QSlider *> pairs[] = { { m_amplitude, m_ui->Slider1 },
        { m_frequency, m_ui->Slider2 }, { m_duty, m_ui->Slider3 }, { m_periods, m_periodSlider } };
    for (const auto &pair : pairs) {
        // Plain variables, not a structured binding: the lambda below captures the box, which
        // clang before 16 cannot do with a binding.
        QLineEdit *const box = pair.first;
        box->installEventFilter(this);
        // Only a slider moved by hand writes its box: the program's own changes are blocked.
        connect(pair.second, &QSlider::valueChanged, box,
            [box](int value) { box->setText(QString::number(value)); });
    }

    auto *statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setSizeGripEnabled(false);
    m_pointer = new QLabel(statusBar);
    m_pointer->setObjectName(QStringLiteral("Panel1"));
    statusBar->addWidget(m_pointer, 1);
    m_ui->layout->addWidget(statusBar);

    m_sizeDialog = new WimageDialog(*m_preview, this);

    // Each waveform has its own largest period count on the slider.
    const std::pair<QRadioButton *, int> periodBounds[]
        = { { m_sine, 100 }, { m_square, 30 }, { m_triangle, 40 } };
    for (const auto &[option, bound] : periodBounds)
        connect(option, &QRadioButton::toggled, this, [this, bound = bound](bool on) {
            if (on)
                chooseWaveform(bound);
        });
    connect(m_ui->Command1, &QPushButton::clicked, this, &WaveWindow::previewWave);
    connect(m_insert, &QPushButton::clicked, this, &WaveWindow::insertWave);
    connect(m_ui->Command4, &QPushButton::clicked, this, &WaveWindow::showSizeDialog);
    connect(m_ui->Command5, &QPushButton::clicked, this, [this] { m_preview->removePicture(); });
    connect(m_ui->Command6, &QPushButton::clicked, this,
        [this] { m_periods->setText(QString::fromUtf16(kMaxPeriods)); });
    connect(m_ui->Command7, &QPushButton::clicked, this, &WaveWindow::showHelp);
    connect(m_ui->Command3, &QPushButton::clicked, this, &QWidget::close);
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
