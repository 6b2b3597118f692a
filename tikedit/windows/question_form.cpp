#include "question_form.h"

#include "authoring/outside_programs.h"
#include "authoring/picture_capture.h"
#include "authoring/picture_slots.h"
#include "authoring/question_type_boxes.h"
#include "interaction/interaction.h"
#include "plain_text_boxes.h"
#include "widgets/clickable_label.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>

namespace {

const QColor kEmptyFill(255, 192, 192);
const QColor kFilledFill(192, 255, 192);
const QColor kOnTopColour(192, 0, 0);
const QColor kMarkedOption(255, 0, 0);
// Room left on the screen for the window's title bar and borders.
const QSize kWindowFrameAllowance(16, 48);
constexpr int kLayoutSlack = 4;

template <typename T> T *named(const QWidget *window, const char *name)
{
    return window->findChild<T *>(QLatin1String(name));
}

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

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QColor buttonTextColour()
{
    return QGuiApplication::palette().color(QPalette::ButtonText);
}

QString clipboardText()
{
    return normalizeLineBreaks(QGuiApplication::clipboard()->text());
}

} // namespace

// Outside the anonymous namespace: the macro declares the resource function it calls.
void loadWindowResources()
{
    Q_INIT_RESOURCE(tikedit_windows);
}

QuestionForm::QuestionForm(QWidget *window, PasteWindow kind, Interaction &interaction)
    : QObject(window)
    , m_window(window)
    , m_kind(kind)
    , m_interaction(interaction)
    , m_timu(named<QPlainTextEdit>(window, "timu"))
    , m_answer(named<QLineEdit>(window, "answer"))
    , m_nandu(named<QLineEdit>(window, "nandu"))
    , m_why0(named<QPlainTextEdit>(window, "why0"))
    , m_typeBoxes { named<QCheckBox>(window, "Check1"), named<QCheckBox>(window, "Check2"),
        named<QCheckBox>(window, "Check3"), named<QCheckBox>(window, "Check4"),
        named<QCheckBox>(window, "Check5") }
    , m_optionBoxes { named<QPlainTextEdit>(window, "SA"), named<QPlainTextEdit>(window, "SB"),
        named<QPlainTextEdit>(window, "SC"), named<QPlainTextEdit>(window, "SD"),
        named<QPlainTextEdit>(window, "SE"), named<QPlainTextEdit>(window, "SF") }
    , m_optionLabels { named<QLabel>(window, "Label6"), named<QLabel>(window, "Label8"),
        named<QLabel>(window, "Label10"), named<QLabel>(window, "Label12"),
        named<QLabel>(window, "Label14"), named<QLabel>(window, "Label16") }
{
    const auto followFill = [this](QPlainTextEdit *box) {
        setFillColour(box, box->document()->isEmpty());
        connect(box, &QPlainTextEdit::textChanged, this,
            [box] { setFillColour(box, box->document()->isEmpty()); });
    };
    followFill(m_timu);
    for (QPlainTextEdit *box : m_optionBoxes)
        followFill(box);
    setFillColour(m_answer, m_answer->text().isEmpty());
    connect(m_answer, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = m_answer->cursorPosition();
            m_answer->setText(upper);
            m_answer->setCursorPosition(cursor);
            return;
        }
        setFillColour(m_answer, text.isEmpty());
    });
    setFillColour(m_nandu, m_nandu->text().isEmpty());
    connect(m_nandu, &QLineEdit::textChanged, this,
        [this](const QString &text) { setFillColour(m_nandu, text.isEmpty()); });
}

QCheckBox *QuestionForm::pictureFlag(int slot) const
{
    return named<QCheckBox>(m_window, kPictureSlots[slot].flag);
}

QLineEdit *QuestionForm::picturePath(int slot) const
{
    return named<QLineEdit>(m_window, kPictureSlots[slot].pathBox);
}

QLabel *QuestionForm::picturePreview(int slot) const
{
    return named<QLabel>(m_window, kPictureSlots[slot].preview);
}

std::array<PictureChoice, 8> QuestionForm::pictureChoices() const
{
    std::array<PictureChoice, 8> choices;
    for (int slot = 0; slot < int(kPictureSlots.size()); ++slot)
        choices[slot] = { pictureFlag(slot)->isChecked(), picturePath(slot)->text() };
    return choices;
}

QuestionType QuestionForm::tickedType() const
{
    for (int i = 0; i < int(kTypeBoxes.size()); ++i) {
        if (typeBox(i)->isChecked())
            return kTypeBoxes[i];
    }
    return QuestionType::None;
}

EditableBoxes QuestionForm::readBoxes() const
{
    EditableBoxes boxes;
    boxes.timu = boxText(m_timu);
    boxes.answer = m_answer->text();
    for (int i = 0; i < 6; ++i)
        boxes.options[i] = boxText(optionBox(i));
    boxes.nandu = m_nandu->text();
    boxes.why0 = boxText(m_why0);
    return boxes;
}

void QuestionForm::writeBoxes(const EditableBoxes &boxes)
{
    setBoxText(m_timu, boxes.timu);
    m_answer->setText(boxes.answer);
    for (int i = 0; i < 6; ++i)
        setBoxText(optionBox(i), boxes.options[i]);
    m_nandu->setText(boxes.nandu);
    setBoxText(m_why0, boxes.why0);
}

void QuestionForm::onDoubleClick(QWidget *widget, std::function<void()> action)
{
    // A text box takes its mouse events in its viewport.
    if (auto *textBox = qobject_cast<QPlainTextEdit *>(widget))
        widget = textBox->viewport();
    widget->installEventFilter(this);
    m_doubleClicks.insert(widget, std::move(action));
}

bool QuestionForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        const auto action = m_doubleClicks.constFind(watched);
        if (action != m_doubleClicks.constEnd()) {
            (*action)();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void QuestionForm::connectTypeBoxes(std::function<void(int)> ticked)
{
    for (int i = 0; i < int(kTypeBoxes.size()); ++i)
        connect(typeBox(i), &QCheckBox::clicked, this, [ticked, i](bool checked) {
            if (checked)
                ticked(i);
        });
}

void QuestionForm::untickOthers(int typeIndex)
{
    for (int i = 0; i < int(kTypeBoxes.size()); ++i) {
        if (i != typeIndex)
            typeBox(i)->setChecked(false);
    }
    for (int slot = 0; slot < kExplanationPictureSlot; ++slot)
        pictureFlag(slot)->setChecked(false);
}

void QuestionForm::resetOptionLabels()
{
    for (QLabel *label : m_optionLabels)
        setTextColour(label, buttonTextColour());
}

// The form scrolls inside the window so that a small screen still reaches every box; the bars
// above and under the scroll area (the bank and server row where the window has one, the command
// bar with 提交 or 保存编辑) stay in sight. The window itself is as large as its contents as far
// as the screen allows.
QSize QuestionForm::fittedSize() const
{
    QList<QWidget *> parts
        = { named<QWidget>(m_window, "formContents"), named<QWidget>(m_window, "commandBar") };
    if (auto *topBar = m_window->findChild<QWidget *>(QStringLiteral("topBar")))
        parts << topBar;
    QSize wanted;
    for (QWidget *part : std::as_const(parts)) {
        // Hiding rows before the first show leaves the inner layouts' cached sizes stale.
        for (QLayout *layout : part->findChildren<QLayout *>())
            layout->invalidate();
        const QSize hint = part->sizeHint();
        wanted = QSize(qMax(wanted.width(), hint.width()), wanted.height() + hint.height());
    }
    // The rows' heights are rounded when laid out: a little slack keeps a form that fits from
    // showing scroll bars for a pixel.
    wanted.rheight() += kLayoutSlack;
    const QScreen *display = m_window->screen();
    if (!display)
        return wanted;
    const QSize room = display->availableGeometry().size() - kWindowFrameAllowance;
    if (wanted.height() > room.height())
        wanted.rwidth() += m_window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return wanted.boundedTo(room);
}

void QuestionForm::connectSharedCommands(QString &timu0save, QString &why0save)
{
    onDoubleClick(m_timu, [this] { pasteQuestion(); });
    connect(named<ClickableLabel>(m_window, "top1"), &ClickableLabel::clicked, this,
        &QuestionForm::switchOnTop);
    for (int i = 0; i < 6; ++i) {
        connect(static_cast<ClickableLabel *>(m_optionLabels[i]), &ClickableLabel::clicked, this,
            [this, i] { markOption(i); });
        onDoubleClick(optionBox(i), [this, i] {
            if (const auto text = optionFromClipboard(clipboardText()))
                setBoxText(optionBox(i), *text);
        });
    }
    connect(named<ClickableLabel>(m_window, "Label18"), &ClickableLabel::clicked, this,
        [this] { m_answer->setText(answerUpToLastOption(readBoxes().options, m_answer->text())); });
    const auto toggleDifficulty = [this] { m_nandu->setText(toggledDifficulty(m_nandu->text())); };
    connect(named<ClickableLabel>(m_window, "Label19"), &ClickableLabel::clicked, this,
        toggleDifficulty);
    onDoubleClick(m_nandu, toggleDifficulty);
    connect(named<ClickableLabel>(m_window, "Label4"), &ClickableLabel::clicked, this,
        [this, &timu0save] {
            QString timu = boxText(m_timu);
            questionTemplate(timu, timu0save);
            setBoxText(m_timu, timu);
        });
    connect(named<ClickableLabel>(m_window, "Label20"), &ClickableLabel::clicked, this,
        [this, &why0save] {
            QString why0 = boxText(m_why0);
            recallExplanation(why0, why0save);
            setBoxText(m_why0, why0);
        });
    connect(named<ClickableLabel>(m_window, "Label21"), &ClickableLabel::clicked, this, [this] {
        EditableBoxes boxes = readBoxes();
        resetBoxes(boxes, tickedType());
        writeBoxes(boxes);
    });
    connect(named<ClickableLabel>(m_window, "Label23"), &ClickableLabel::clicked, this, [this] {
        EditableBoxes boxes = readBoxes();
        if (fillPictureOptions(boxes.options, m_interaction, m_kind))
            writeBoxes(boxes);
    });
}

void QuestionForm::pasteQuestion()
{
    PasteInput input;
    input.pasted = clipboardText();
    const EditableBoxes boxes = readBoxes();
    input.boxes = { boxes.timu, boxes.answer, boxes.options };
    input.ticked = tickedType();
    input.window = m_kind;
    const QuestionBoxes parsed = parsePastedQuestion(input);
    setBoxText(m_timu, parsed.timu);
    m_answer->setText(parsed.answer);
    for (int i = 0; i < 6; ++i)
        setBoxText(optionBox(i), parsed.options[i]);
}

void QuestionForm::markOption(int index)
{
    m_answer->setText(
        answerAfterOptionClick(index, m_answer->text(), tickedType() == QuestionType::Multiple));
    setTextColour(m_optionLabels[index], kMarkedOption);
}

void QuestionForm::switchOnTop()
{
    m_onTop = !m_onTop;
    setTextColour(named<QWidget>(m_window, "top1"), m_onTop ? kOnTopColour : buttonTextColour());
    const QRect geometry = m_window->geometry();
    const bool visible = m_window->isVisible();
    m_window->setWindowFlag(Qt::WindowStaysOnTopHint, m_onTop);
    if (visible) {
        m_window->setGeometry(geometry);
        m_window->show();
    }
}

void QuestionForm::connectPictureSlots(const QString &homeFolder, int &senum)
{
    m_homeFolder = homeFolder;
    m_senum = &senum;
    for (int slot = 0; slot < int(kPictureSlots.size()); ++slot) {
        const PictureSlot &names = kPictureSlots[slot];
        connect(named<QPushButton>(m_window, names.button), &QPushButton::clicked, this,
            [this, slot] { capture(slot); });
        connect(pictureFlag(slot), &QCheckBox::clicked, this, [this, slot](bool checked) {
            if (checked)
                writeMarker(slot);
        });
        if (names.marker == PictureMarker::Option) {
            onDoubleClick(picturePath(slot), [this] {
                startCopyFilePathTool(QCoreApplication::applicationDirPath(), m_interaction);
            });
        }
    }
}

void QuestionForm::writeMarker(int slot)
{
    auto *box = named<QPlainTextEdit>(m_window, kPictureSlots[slot].textBox);
    setBoxText(box,
        pictureMarkerText(
            kPictureSlots[slot], boxText(box), *m_senum, QDateTime::currentDateTime(), m_kind));
}

void QuestionForm::capture(int slot)
{
    const CaptureOutcome outcome
        = capturePicture(QGuiApplication::clipboard()->image(), m_homeFolder, kPictureSlots[slot]);
    if (!outcome.saved) {
        m_interaction.inform(outcome.message);
        return;
    }
    picturePreview(slot)->setPixmap(QPixmap::fromImage(outcome.picture));
    picturePath(slot)->setText(outcome.path);
    QCheckBox *flag = pictureFlag(slot);
    if (!flag->isChecked()) {
        flag->setChecked(true);
        writeMarker(slot);
    }
}
