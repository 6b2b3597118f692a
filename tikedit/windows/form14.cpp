#include "form14.h"

#include "authoring/outside_programs.h"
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
#include "question_form.h"
#include "signin/run_variables.h"
#include "ui_form14.h"
#include "widgets/qt_interaction.h"

#include <QCoreApplication>

#include <algorithm>

Form14::Form14(const EditWindowSource &source, EditWindowVariables &variables,
    Interaction *interaction, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::Form14>())
    , m_settings(source.settings)
    , m_variables(variables)
    , m_sid(source.run.sid)
    , m_storedOn(source.storedOn)
{
    loadWindowResources();
    m_ui->setupUi(this);
    m_interaction = interactionFor(this, interaction, m_ownInteraction);
    // Return in the answer or difficulty box must not save half-corrected work.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setDefault(false);
        button->setAutoDefault(false);
    }
    m_ui->Combo1->setCompleter(nullptr);
    m_form = new QuestionForm(this, PasteWindow::EditQuestion, *m_interaction);
    m_form->connectTypeBoxes([this](int index) { tickType(index); });
    m_form->connectSharedCommands(m_variables.timu0save, m_variables.why0save);
    m_form->connectPictureSlots(m_settings.homeFolder, m_variables.senum);
    connect(m_ui->Command1, &QPushButton::clicked, this, &Form14::save);
    connectEditingAids();
    connectMaintenance();
    loadOpening(source);
    ensurePolished();
    resize(m_form->fittedSize());
}

Form14::~Form14() = default;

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

    m_loaded = loadQuestion(m_settings, m_sid, *m_interaction);
    const std::optional<LoadedQuestion> &question = m_loaded;
    if (question) {
        if (question->type) {
            const int index = int(std::find(kTypeBoxes.begin(), kTypeBoxes.end(), *question->type)
                - kTypeBoxes.begin());
            m_form->typeBox(index)->setChecked(true);
            tickType(index);
        }
        m_form->writeBoxes(question->boxes);
    }
    m_ui->Combo1->setCurrentText(source.bank);
    if (question) {
        for (const ShownPicture &shown :
            writeLoadedPictures(m_settings.homeFolder, *question, *m_interaction))
            showPicture(shown.slot, shown.picture);
    }
    m_ui->Check7->setVisible(question && question->serverTwin && !source.run.localOnly);
}

QuestionType Form14::tickedType() const
{
    return m_form->tickedType();
}

void Form14::tickType(int index)
{
    const EditTypeTick tick = editTypeTick(kTypeBoxes[index], m_form->readBoxes());
    if (!tick.message.isEmpty())
        m_interaction->inform(tick.message);
    m_form->untickOthers(index);
    m_form->writeBoxes(tick.boxes);
}

// A stored picture shows at its own size, not squeezed into the preview frame.
void Form14::showPicture(int slot, const QImage &picture)
{
    QLabel *preview = m_form->picturePreview(slot);
    preview->setScaledContents(false);
    preview->setFixedSize(picture.size());
    preview->setPixmap(QPixmap::fromImage(picture));
    if (slot != kExplanationPictureSlot)
        preview->show();
}

void Form14::connectEditingAids()
{
    connect(m_ui->Label22, &ClickableLabel::clicked, this, [this] {
        EditableBoxes boxes = m_form->readBoxes();
        if (restoreRememberedTexts(boxes, m_variables, *m_interaction))
            m_form->writeBoxes(boxes);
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
    m_form->resetOptionLabels();
    EditDraft draft;
    draft.sid = m_sid;
    draft.bank = m_ui->Combo1->currentText();
    draft.type = tickedType();
    draft.boxes = m_form->readBoxes();
    draft.pictures = m_form->pictureChoices();
    draft.deleteQuestion = m_ui->Check6->isChecked();
    draft.alsoServer = m_ui->Check7->isVisible() && m_ui->Check7->isChecked();
    draft.loaded = m_loaded;
    draft.storedOn = m_storedOn;
    const EditSaveContext context { m_settings, [this] { m_ui->Command1->setEnabled(false); } };
    const EditSaveOutcome outcome = saveEditedQuestion(draft, m_variables, context, *m_interaction);
    m_form->writeBoxes(draft.boxes);
    if (outcome.saveDisabled)
        m_ui->Command1->setEnabled(true);
    if (outcome.end == EditSaveEnd::Saved)
        accept();
}

void openEditWindow(QWidget *parent, const EditWindowSource &source, EditWindowVariables &variables,
    Interaction *interaction)
{
    Form14 window(source, variables, interaction, parent);
    window.setWindowModality(Qt::WindowModal);
    window.exec();
}
