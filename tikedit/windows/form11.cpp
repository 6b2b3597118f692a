#include "form11.h"

#include "authoring/question_type_boxes.h"
#include "authoring/save_and_close.h"
#include "authoring/sequence_number.h"
#include "data/database.h"
#include "data/server_list.h"
#include "data/settings.h"
#include "plain_text_boxes.h"
#include "signin/run_variables.h"
#include "ui_form11.h"
#include "widgets/qt_interaction.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QTime>

namespace {

const QColor kEmptyFill(255, 192, 192);
const QColor kFilledFill(192, 255, 192);
const QColor kOnTopColour(192, 0, 0);
// Room left on the screen for the window's title bar and borders.
const QSize kWindowFrameAllowance(16, 48);

// Red while a box is empty, green once it holds something. Runs on every keystroke, so it
// touches the palette only when the state flips.
void setFillColour(QWidget *box, bool empty)
{
    const QColor fill = empty ? kEmptyFill : kFilledFill;
    if (box->palette().color(QPalette::Base) == fill)
        return;
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, fill);
    box->setPalette(palette);
}

} // namespace

// Outside the anonymous namespace: the macro declares the resource function it calls.
static void initResources()
{
    Q_INIT_RESOURCE(tikedit_windows);
}

Form11::Form11(
    const Settings &settings, RunVariables &run, Interaction *interaction, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::Form11>())
    , m_settings(settings)
    , m_run(run)
{
    initResources();
    m_ui->setupUi(this);
    m_interaction = interactionFor(this, interaction, m_ownInteraction);

    // The box's prompt goes when the list is filled; a grey hint keeps telling what to do.
    m_ui->Combo1->setCurrentText(kBankBoxPrompt);
    m_ui->Combo1->lineEdit()->setPlaceholderText(kBankBoxPrompt);
    // The bank box text names the bank every question is written to, so it must stay as typed:
    // Qt's inline completion would turn a new bank "高数" into a listed "高数二".
    m_ui->Combo1->setCompleter(nullptr);
    m_ui->Combo3->addItems(kServerDisplayNames);
    m_ui->Combo3->setCurrentText(kServerDisplayNames.first());
    m_ui->Label25->hide();
    m_ui->Label24->hide();
    setRowsEFVisible(false);

    const QList<QPlainTextEdit *> filledBoxes
        = { m_ui->timu, m_ui->SA, m_ui->SB, m_ui->SC, m_ui->SD, m_ui->SE, m_ui->SF };
    for (QPlainTextEdit *box : filledBoxes) {
        setFillColour(box, box->document()->isEmpty());
        connect(box, &QPlainTextEdit::textChanged, this,
            [box] { setFillColour(box, box->document()->isEmpty()); });
    }
    setFillColour(m_ui->answer, true);
    connect(m_ui->answer, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = m_ui->answer->cursorPosition();
            m_ui->answer->setText(upper);
            m_ui->answer->setCursorPosition(cursor);
            return;
        }
        setFillColour(m_ui->answer, text.isEmpty());
    });
    setFillColour(m_ui->nandu, m_ui->nandu->text().isEmpty());
    connect(m_ui->nandu, &QLineEdit::textChanged, this,
        [this](const QString &text) { setFillColour(m_ui->nandu, text.isEmpty()); });

    for (int i = 0; i < int(kTypeBoxes.size()); ++i)
        connect(typeBox(i), &QCheckBox::clicked, this,
            [this, i](bool checked) { onTypeClicked(i, checked); });
    connect(m_ui->Combo1, &QComboBox::editTextChanged, this, &Form11::onBankTextChanged);
    connect(m_ui->id2, &QLineEdit::textChanged, this, &Form11::onSequenceNumberChanged);
    connect(m_ui->top1, &ClickableLabel::clicked, this, &Form11::onTopClicked);
    onDoubleClick(m_ui->timu, [this] { pasteQuestion(); });
    connectSubmit();
    connectPictureSlots();
    connectEditingAids();
    connectMaintenance();
    connectWindows();

    open();
    ensurePolished();
    resize(fittedSize());
}

Form11::~Form11() = default;

// The form scrolls inside the window so that a small screen still reaches every box and the
// submit button; the window itself is as large as its contents as far as the screen allows.
QSize Form11::fittedSize()
{
    // Hiding rows before the first show leaves the inner layouts' cached sizes stale.
    for (QLayout *layout : m_ui->formContents->findChildren<QLayout *>())
        layout->invalidate();
    QSize wanted = m_ui->formContents->sizeHint();
    const QScreen *display = screen();
    if (!display)
        return wanted;
    const QSize room = display->availableGeometry().size() - kWindowFrameAllowance;
    if (wanted.height() > room.height())
        wanted.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return wanted.boundedTo(room);
}

void Form11::open()
{
    const AddQuestionOpening opening = addQuestionOpening(m_run, QTime::currentTime());
    m_variables = opening.variables;
    m_ui->Combo3->setCurrentText(opening.serverBoxText);
    m_ui->adder->setText(opening.adder);
    m_ui->Label1->setText(opening.databaseIndicator);
    m_administrator = opening.administrator;
    for (QPushButton *button : { m_ui->Command2, m_ui->Command3, m_ui->Command4 }) {
        button->setVisible(opening.administrator);
        button->setEnabled(opening.administrator);
    }

    const QSignalBlocker blocker(m_ui->Combo1);
    m_ui->Combo1->clear();
    m_ui->Combo1->setCurrentText(QString());
    const auto banks = loadBankList(m_settings, opening.banks);
    if (banks)
        m_ui->Combo1->addItems(*banks);
    else
        m_interaction->inform(bankListFailureMessage(opening.banks, banks.error()));
    m_ui->Combo1->setCurrentIndex(-1);
    m_ui->Combo1->setCurrentText(QString());
}

void Form11::setBank(const QString &bank)
{
    m_ui->Combo1->setCurrentText(bank);
}

QCheckBox *Form11::typeBox(int index) const
{
    const std::array<QCheckBox *, 5> boxes
        = { m_ui->Check1, m_ui->Check2, m_ui->Check3, m_ui->Check4, m_ui->Check5 };
    return boxes.at(index);
}

QPlainTextEdit *Form11::optionBox(int index) const
{
    const std::array<QPlainTextEdit *, 6> boxes
        = { m_ui->SA, m_ui->SB, m_ui->SC, m_ui->SD, m_ui->SE, m_ui->SF };
    return boxes.at(index);
}

TickedType Form11::tickedType() const
{
    for (int i = 0; i < int(kTypeBoxes.size()); ++i) {
        if (typeBox(i)->isChecked())
            return kTypeBoxes[i];
    }
    return TickedType::None;
}

void Form11::onTypeClicked(int index, bool checked)
{
    if (!checked)
        return;
    const TickedType type = kTypeBoxes[index];
    const TypeTickEffect effect = typeTickEffect(type);
    if (!effect.message.isEmpty())
        m_interaction->inform(effect.message);
    for (int i = 0; i < int(kTypeBoxes.size()); ++i) {
        if (i != index)
            typeBox(i)->setChecked(false);
    }
    for (QCheckBox *flag : { m_ui->timu1, m_ui->AJPG1, m_ui->BJPG1, m_ui->CJPG1, m_ui->DJPG1,
             m_ui->EJPG1, m_ui->FJPG1 })
        flag->setChecked(false);
    if (effect.clearQuestion)
        setBoxText(m_ui->timu, QString());
    if (effect.answer)
        m_ui->answer->setText(*effect.answer);
    if (effect.why0)
        setBoxText(m_ui->why0, *effect.why0);
    m_ui->nandu->setText(effect.nandu);
    for (int i = 0; i < 6; ++i)
        setBoxText(optionBox(i), effect.options[i]);
    if (effect.showRowsEF)
        setRowsEFVisible(true);
    lookUpSequenceNumber(type);
}

void Form11::lookUpSequenceNumber(TickedType type)
{
    m_ui->id2->setText(QStringLiteral("0"));
    if (type == TickedType::None)
        return;
    Result<Connection> local = openLocal(m_settings);
    if (!local)
        return;
    m_ui->id2->setText(highestSequenceNumber(*local, m_ui->Combo1->currentText(), type));
}

void Form11::onBankTextChanged()
{
    lookUpSequenceNumber(tickedType());
}

void Form11::onSequenceNumberChanged(const QString &text)
{
    const QString guarded = guardSequenceNumber(text);
    if (guarded != text)
        m_ui->id2->setText(guarded);
}

void Form11::onTopClicked()
{
    m_onTop = !m_onTop;
    QPalette palette = m_ui->top1->palette();
    palette.setColor(QPalette::WindowText,
        m_onTop ? kOnTopColour : QGuiApplication::palette().color(QPalette::ButtonText));
    m_ui->top1->setPalette(palette);
    const QRect geometry = this->geometry();
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, m_onTop);
    if (visible) {
        setGeometry(geometry);
        show();
    }
}

void Form11::setRowsEFVisible(bool visible)
{
    // The previews EJPG and FJPG sit in their option rows; left alone they would float as empty
    // frames below option D, and nothing can fill them while the rows' capture buttons are hidden.
    for (QWidget *widget : std::initializer_list<QWidget *> { m_ui->Label14, m_ui->SE, m_ui->EJPG1,
             m_ui->Label15, m_ui->EJPG2, m_ui->e2jpg, m_ui->EJPG, m_ui->Label16, m_ui->SF,
             m_ui->FJPG1, m_ui->Label17, m_ui->FJPG2, m_ui->f2jpg, m_ui->FJPG })
        widget->setVisible(visible);
    if (visible)
        resize(size().expandedTo(fittedSize()));
}

void Form11::onDoubleClick(QWidget *widget, std::function<void()> action)
{
    // A text box takes its mouse events in its viewport.
    if (auto *textBox = qobject_cast<QPlainTextEdit *>(widget))
        widget = textBox->viewport();
    widget->installEventFilter(this);
    m_doubleClicks.insert(widget, std::move(action));
}

bool Form11::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        const auto action = m_doubleClicks.constFind(watched);
        if (action != m_doubleClicks.constEnd()) {
            (*action)();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form11::pasteQuestion()
{
    PasteInput input;
    input.pasted = normalizeLineBreaks(QGuiApplication::clipboard()->text());
    input.boxes.timu = boxText(m_ui->timu);
    input.boxes.answer = m_ui->answer->text();
    for (int i = 0; i < 6; ++i)
        input.boxes.options[i] = boxText(optionBox(i));
    input.ticked = tickedType();
    input.window = PasteWindow::AddQuestion;
    const QuestionBoxes boxes = parsePastedQuestion(input);
    setBoxText(m_ui->timu, boxes.timu);
    m_ui->answer->setText(boxes.answer);
    for (int i = 0; i < 6; ++i)
        setBoxText(optionBox(i), boxes.options[i]);
}

void Form11::closeEvent(QCloseEvent *event)
{
    saveAndClose(m_settings, m_run, m_ui->Combo1->currentText(), *m_interaction);
    event->accept();
    emit endProgram();
}
