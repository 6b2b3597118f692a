#include "form14.h"

#include "authoring/outside_programs.h"
#include "authoring/picture_capture.h"
#include "authoring/picture_slots.h"
#include "authoring/question_type_boxes.h"
#include "banks/bank_deletion.h"
#include "banks/renumbering.h"
#include "data/settings.h"
#include "editing/edit_type_boxes.h"
#include "editing/edit_window_variables.h"
#include "editing/question_loading.h"
#include "editing/question_saving.h"
#include "interaction/interaction.h"
#include "plain_text_boxes.h"
#include "signin/run_variables.h"
#include "ui_form14.h"
#include "widgets/qt_interaction.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>

namespace {

const QColor kEmptyFill(255, 192, 192);
const QColor kFilledFill(192, 255, 192);
const QColor kOnTopColour(192, 0, 0);
const QColor kMarkedOption(255, 0, 0);
const QSize kWindowFrameAllowance(16, 48);

// Red while a box is empty, green once it holds something; the palette changes only when the
// state flips.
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
static void initResources()
{
    Q_INIT_RESOURCE(tikedit_windows);
}

Form14::Form14(const EditWindowSource &source, EditWindowVariables &variables,
    Interaction *interaction, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::Form14>())
    , m_settings(source.settings)
    , m_variables(variables)
    , m_sid(source.run.sid)
    , m_serverAddress(source.serverAddress)
{
    initResources();
    m_ui->setupUi(this);
    m_interaction = interactionFor(this, interaction, m_ownInteraction);
    // Return in the answer or difficulty box must not save half-corrected work.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setDefault(false);
        button->setAutoDefault(false);
    }
    m_ui->Combo1->setCompleter(nullptr);
    connectBoxes();
    connectPictureSlots();
    connectEditingAids();
    connectMaintenance();
    loadOpening(source);
    ensurePolished();
    resize(fittedSize());
}

Form14::~Form14() = default;

QSize Form14::fittedSize()
{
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

void Form14::loadOpening(const EditWindowSource &source)
{
    const EditOpening opening = editWindowOpening(source.run, m_sid, QTime::currentTime());
    m_variables.why0save = opening.why0save;
    m_variables.senum = opening.senum;
    m_ui->Label1->setText(opening.databaseIndicator);
    m_administrator = opening.administrator;
    for (QPushButton *button : { m_ui->Command2, m_ui->Command3, m_ui->Command4 }) {
        button->setVisible(m_administrator);
        button->setEnabled(m_administrator);
    }
    m_ui->Combo1->clear();
    m_ui->Combo1->setCurrentText(QString());
    setWindowTitle(opening.caption);

    const std::optional<LoadedQuestion> question = loadQuestion(m_settings, m_sid, *m_interaction);
    if (question) {
        if (question->type) {
            const int index = int(std::find(kTypeBoxes.begin(), kTypeBoxes.end(), *question->type)
                - kTypeBoxes.begin());
            typeBox(index)->setChecked(true);
            tickType(index);
        }
        writeBoxes(question->boxes);
        m_serverTwin = question->serverTwin;
    }
    m_ui->Combo1->setCurrentText(source.bank);
    if (question) {
        for (const ShownPicture &shown :
            writeLoadedPictures(m_settings.homeFolder, *question, *m_interaction))
            showPicture(shown.slot, shown.picture);
    }
    m_ui->Check7->setVisible(m_serverTwin.has_value() && !source.run.localOnly);
}

QCheckBox *Form14::typeBox(int index) const
{
    const std::array<QCheckBox *, 5> boxes
        = { m_ui->Check1, m_ui->Check2, m_ui->Check3, m_ui->Check4, m_ui->Check5 };
    return boxes.at(index);
}

QPlainTextEdit *Form14::optionBox(int index) const
{
    const std::array<QPlainTextEdit *, 6> boxes
        = { m_ui->SA, m_ui->SB, m_ui->SC, m_ui->SD, m_ui->SE, m_ui->SF };
    return boxes.at(index);
}

QLabel *Form14::optionLabel(int index) const
{
    const std::array<QLabel *, 6> labels = { m_ui->Label6, m_ui->Label8, m_ui->Label10,
        m_ui->Label12, m_ui->Label14, m_ui->Label16 };
    return labels.at(index);
}

QCheckBox *Form14::pictureFlag(int slot) const
{
    return findChild<QCheckBox *>(QLatin1String(kPictureSlots[slot].flag));
}

QLineEdit *Form14::picturePath(int slot) const
{
    return findChild<QLineEdit *>(QLatin1String(kPictureSlots[slot].pathBox));
}

QLabel *Form14::picturePreview(int slot) const
{
    return findChild<QLabel *>(QLatin1String(kPictureSlots[slot].preview));
}

TickedType Form14::tickedType() const
{
    for (int i = 0; i < int(kTypeBoxes.size()); ++i) {
        if (typeBox(i)->isChecked())
            return kTypeBoxes[i];
    }
    return TickedType::None;
}

EditableBoxes Form14::readBoxes() const
{
    EditableBoxes boxes;
    boxes.timu = boxText(m_ui->timu);
    boxes.answer = m_ui->answer->text();
    for (int i = 0; i < 6; ++i)
        boxes.options[i] = boxText(optionBox(i));
    boxes.nandu = m_ui->nandu->text();
    boxes.why0 = boxText(m_ui->why0);
    return boxes;
}

void Form14::writeBoxes(const EditableBoxes &boxes)
{
    setBoxText(m_ui->timu, boxes.timu);
    m_ui->answer->setText(boxes.answer);
    for (int i = 0; i < 6; ++i)
        setBoxText(optionBox(i), boxes.options[i]);
    m_ui->nandu->setText(boxes.nandu);
    setBoxText(m_ui->why0, boxes.why0);
}

void Form14::connectBoxes()
{
    const QList<QPlainTextEdit *> filledBoxes
        = { m_ui->timu, m_ui->SA, m_ui->SB, m_ui->SC, m_ui->SD, m_ui->SE, m_ui->SF };
    for (QPlainTextEdit *box : filledBoxes) {
        setFillColour(box, box->document()->isEmpty());
        connect(box, &QPlainTextEdit::textChanged, this,
            [box] { setFillColour(box, box->document()->isEmpty()); });
    }
    setFillColour(m_ui->answer, m_ui->answer->text().isEmpty());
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
    connect(m_ui->top1, &ClickableLabel::clicked, this, [this] {
        m_onTop = !m_onTop;
        setTextColour(m_ui->top1, m_onTop ? kOnTopColour : buttonTextColour());
        const QRect geometry = this->geometry();
        const bool visible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, m_onTop);
        if (visible) {
            setGeometry(geometry);
            show();
        }
    });
    onDoubleClick(m_ui->timu, [this] { pasteQuestion(); });
    connect(m_ui->Command1, &QPushButton::clicked, this, &Form14::save);
}

void Form14::onTypeClicked(int index, bool checked)
{
    if (checked)
        tickType(index);
}

void Form14::tickType(int index)
{
    const EditTypeTick tick = editTypeTick(kTypeBoxes[index], readBoxes());
    if (!tick.message.isEmpty())
        m_interaction->inform(tick.message);
    for (int i = 0; i < int(kTypeBoxes.size()); ++i) {
        if (i != index)
            typeBox(i)->setChecked(false);
    }
    for (int slot = 0; slot < kExplanationPictureSlot; ++slot)
        pictureFlag(slot)->setChecked(false);
    writeBoxes(tick.boxes);
}

void Form14::pasteQuestion()
{
    PasteInput input;
    input.pasted = clipboardText();
    const EditableBoxes boxes = readBoxes();
    input.boxes = { boxes.timu, boxes.answer, boxes.options };
    input.ticked = tickedType();
    input.window = PasteWindow::EditQuestion;
    const QuestionBoxes parsed = parsePastedQuestion(input);
    setBoxText(m_ui->timu, parsed.timu);
    m_ui->answer->setText(parsed.answer);
    for (int i = 0; i < 6; ++i)
        setBoxText(optionBox(i), parsed.options[i]);
}

void Form14::connectPictureSlots()
{
    for (int slot = 0; slot < int(kPictureSlots.size()); ++slot) {
        const PictureSlot &names = kPictureSlots[slot];
        connect(findChild<QPushButton *>(QLatin1String(names.button)), &QPushButton::clicked, this,
            [this, slot] { capture(slot); });
        connect(pictureFlag(slot), &QCheckBox::clicked, this, [this, slot](bool checked) {
            if (checked)
                writeMarker(slot);
        });
        if (names.marker == PictureMarker::Option) {
            onDoubleClick(picturePath(slot), [this] {
                startCopyFilePathTool(QCoreApplication::applicationDirPath(), *m_interaction);
            });
        }
    }
}

void Form14::writeMarker(int slot)
{
    auto *box = findChild<QPlainTextEdit *>(QLatin1String(kPictureSlots[slot].textBox));
    setBoxText(box,
        pictureMarkerText(kPictureSlots[slot], boxText(box), m_variables.senum,
            QDateTime::currentDateTime(), PasteWindow::EditQuestion));
}

void Form14::capture(int slot)
{
    const CaptureOutcome outcome = capturePicture(
        QGuiApplication::clipboard()->image(), m_settings.homeFolder, kPictureSlots[slot]);
    if (!outcome.saved) {
        m_interaction->inform(outcome.message);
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

// A stored picture shows at its own size, not squeezed into the preview frame.
void Form14::showPicture(int slot, const QImage &picture)
{
    QLabel *preview = picturePreview(slot);
    preview->setScaledContents(false);
    preview->setFixedSize(picture.size());
    preview->setPixmap(QPixmap::fromImage(picture));
    if (slot != kExplanationPictureSlot)
        preview->show();
}

void Form14::markOption(int index)
{
    m_ui->answer->setText(
        answerAfterOptionClick(index, m_ui->answer->text(), tickedType() == TickedType::Multiple));
    setTextColour(optionLabel(index), kMarkedOption);
}

void Form14::resetOptionLabels()
{
    for (int i = 0; i < 6; ++i)
        setTextColour(optionLabel(i), buttonTextColour());
}

void Form14::connectEditingAids()
{
    for (int i = 0; i < 6; ++i) {
        connect(static_cast<ClickableLabel *>(optionLabel(i)), &ClickableLabel::clicked, this,
            [this, i] { markOption(i); });
        onDoubleClick(optionBox(i), [this, i] {
            if (const auto text = optionFromClipboard(clipboardText()))
                setBoxText(optionBox(i), *text);
        });
    }
    connect(m_ui->Label18, &ClickableLabel::clicked, this, [this] {
        m_ui->answer->setText(answerUpToLastOption(readBoxes().options, m_ui->answer->text()));
    });
    const auto toggleDifficulty
        = [this] { m_ui->nandu->setText(toggledDifficulty(m_ui->nandu->text())); };
    connect(m_ui->Label19, &ClickableLabel::clicked, this, toggleDifficulty);
    onDoubleClick(m_ui->nandu, toggleDifficulty);
    connect(m_ui->Label4, &ClickableLabel::clicked, this, [this] {
        QString timu = boxText(m_ui->timu);
        questionTemplate(timu, m_variables.timu0save);
        setBoxText(m_ui->timu, timu);
    });
    connect(m_ui->Label20, &ClickableLabel::clicked, this, [this] {
        QString why0 = boxText(m_ui->why0);
        recallExplanation(why0, m_variables.why0save);
        setBoxText(m_ui->why0, why0);
    });
    connect(m_ui->Label21, &ClickableLabel::clicked, this, [this] {
        EditableBoxes boxes = readBoxes();
        resetBoxes(boxes, tickedType());
        writeBoxes(boxes);
    });
    connect(m_ui->Label22, &ClickableLabel::clicked, this, [this] {
        EditableBoxes boxes = readBoxes();
        if (restoreRememberedTexts(boxes, m_variables, *m_interaction))
            writeBoxes(boxes);
    });
    connect(m_ui->Label23, &ClickableLabel::clicked, this, [this] {
        EditableBoxes boxes = readBoxes();
        if (fillPictureOptions(boxes.options, *m_interaction, PasteWindow::EditQuestion))
            writeBoxes(boxes);
    });
    connect(m_ui->Label24, &ClickableLabel::clicked, this,
        [this] { startDraw(QCoreApplication::applicationDirPath(), *m_interaction); });
}

void Form14::connectMaintenance()
{
    const auto scope = [this] {
        return MaintenanceScope { m_settings, m_ui->Combo1->currentText(), std::nullopt,
            MaintenanceWindow::EditQuestion,
            [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); } };
    };
    connect(m_ui->Command2, &QPushButton::clicked, this,
        [this, scope] { (void)deleteBankAndQuestions(scope(), *m_interaction); });
    connect(m_ui->Command3, &QPushButton::clicked, this,
        [this, scope] { (void)deleteQuestionsOnly(scope(), *m_interaction); });
    connect(m_ui->Command4, &QPushButton::clicked, this, [this, scope] {
        const MaintenanceEnd end = renumberQuestions(scope(), *m_interaction);
        if (end == MaintenanceEnd::Done || end == MaintenanceEnd::Failed)
            setButtonsEnabled(true);
    });
}

// Command1 always comes back; the administrators' commands only for an administrator.
void Form14::setButtonsEnabled(bool enabled)
{
    m_ui->Command1->setEnabled(enabled);
    for (QPushButton *button : { m_ui->Command2, m_ui->Command3, m_ui->Command4 })
        button->setEnabled(enabled && m_administrator);
}

void Form14::save()
{
    resetOptionLabels();
    EditDraft draft;
    draft.sid = m_sid;
    draft.bank = m_ui->Combo1->currentText();
    draft.type = tickedType();
    draft.boxes = readBoxes();
    for (int slot = 0; slot < int(kPictureSlots.size()); ++slot)
        draft.pictures[slot] = { pictureFlag(slot)->isChecked(), picturePath(slot)->text() };
    draft.deleteQuestion = m_ui->Check6->isChecked();
    draft.alsoServer = m_ui->Check7->isVisible() && m_ui->Check7->isChecked();
    draft.serverTwin = m_serverTwin;
    draft.serverAddress = m_serverAddress;
    const EditSaveContext context { m_settings, [this] { m_ui->Command1->setEnabled(false); } };
    const EditSaveOutcome outcome = saveEditedQuestion(draft, m_variables, context, *m_interaction);
    writeBoxes(draft.boxes);
    if (outcome.saveDisabled)
        m_ui->Command1->setEnabled(true);
    if (outcome.end == EditSaveEnd::Saved)
        accept();
}

void Form14::onDoubleClick(QWidget *widget, std::function<void()> action)
{
    // A text box takes its mouse events in its viewport.
    if (auto *textBox = qobject_cast<QPlainTextEdit *>(widget))
        widget = textBox->viewport();
    widget->installEventFilter(this);
    m_doubleClicks.insert(widget, std::move(action));
}

bool Form14::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        const auto action = m_doubleClicks.constFind(watched);
        if (action != m_doubleClicks.constEnd()) {
            (*action)();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void openEditWindow(QWidget *parent, const EditWindowSource &source, EditWindowVariables &variables,
    Interaction *interaction)
{
    Form14 window(source, variables, interaction, parent);
    window.setWindowModality(Qt::WindowModal);
    window.exec();
}
