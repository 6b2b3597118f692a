#include "form11.h"

#include "authoring/question_type_boxes.h"
#include "authoring/save_and_close.h"
#include "authoring/sequence_number.h"
#include "data/database.h"
#include "data/server_list.h"
#include "data/settings.h"
#include "plain_text_boxes.h"
#include "question_form.h"
#include "signin/run_variables.h"
#include "ui_form11.h"
#include "widgets/qt_interaction.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QTime>

Form11::Form11(
    const Settings &settings, RunVariables &run, Interaction *interaction, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::Form11>())
    , m_settings(settings)
    , m_run(run)
{
    loadWindowResources();
    m_ui->setupUi(this);
    m_interaction = interactionFor(this, interaction, m_ownInteraction);
    m_form = new QuestionForm(this, PasteWindow::AddQuestion, *m_interaction);

    // The box's prompt goes when the list is filled; a grey hint keeps telling what to do.
    m_ui->Combo1->setCurrentText(kBankBoxPrompt);
    m_ui->Combo1->lineEdit()->setPlaceholderText(kBankBoxPrompt);
    // The bank box text names the bank every question is written to, so it must stay as typed:
    // Qt's inline completion would turn a new bank "高数" into a listed "高数二".
    m_ui->Combo1->setCompleter(nullptr);
    m_ui->Combo3->addItems(kServerDisplayNames);
    m_ui->Combo3->setCurrentText(kServerDisplayNames.first());
    m_ui->Label25->hide();
    // 编辑上题 appears with the first submit; its room is kept from the start so that the row of
    // editing aids does not widen under the editor's hands.
    QSizePolicy keepRoom = m_ui->Label24->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_ui->Label24->setSizePolicy(keepRoom);
    m_ui->Label24->hide();
    setRowsEFVisible(false);

    m_form->connectTypeBoxes([this](int index) { onTypeTicked(index); });
    m_form->connectSharedCommands(m_variables.timu0save, m_variables.why0save);
    m_form->connectPictureSlots(m_settings.homeFolder, m_variables.senum);
    connect(m_ui->Combo1, &QComboBox::editTextChanged, this, &Form11::onBankTextChanged);
    connect(m_ui->id2, &QLineEdit::textChanged, this, &Form11::onSequenceNumberChanged);
    connectSubmit();
    connectEditingAids();
    connectMaintenance();
    connectWindows();

    open();
    ensurePolished();
    resize(m_form->fittedSize());
}

Form11::~Form11() = default;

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

QuestionType Form11::tickedType() const
{
    return m_form->tickedType();
}

void Form11::onTypeTicked(int index)
{
    const QuestionType type = kTypeBoxes[index];
    const TypeTickEffect effect = typeTickEffect(type);
    if (!effect.message.isEmpty())
        m_interaction->inform(effect.message);
    m_form->untickOthers(index);
    if (effect.clearQuestion)
        setBoxText(m_ui->timu, QString());
    if (effect.answer)
        m_ui->answer->setText(*effect.answer);
    if (effect.why0)
        setBoxText(m_ui->why0, *effect.why0);
    m_ui->nandu->setText(effect.nandu);
    for (int i = 0; i < 6; ++i)
        setBoxText(m_form->optionBox(i), effect.options[i]);
    if (effect.showRowsEF)
        setRowsEFVisible(true);
    lookUpSequenceNumber(type);
}

void Form11::lookUpSequenceNumber(QuestionType type)
{
    m_ui->id2->setText(QStringLiteral("0"));
    if (type == QuestionType::None)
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

void Form11::setRowsEFVisible(bool visible)
{
    // The previews EJPG and FJPG sit in their option rows; left alone they would float as empty
    // frames below option D, and nothing can fill them while the rows' capture buttons are hidden.
    for (QWidget *widget : std::initializer_list<QWidget *> { m_ui->Label14, m_ui->SE, m_ui->EJPG1,
             m_ui->Label15, m_ui->EJPG2, m_ui->e2jpg, m_ui->EJPG, m_ui->Label16, m_ui->SF,
             m_ui->FJPG1, m_ui->Label17, m_ui->FJPG2, m_ui->f2jpg, m_ui->FJPG })
        widget->setVisible(visible);
    if (visible)
        resize(size().expandedTo(m_form->fittedSize()));
}

void Form11::closeEvent(QCloseEvent *event)
{
    saveAndClose(m_settings, m_run, m_ui->Combo1->currentText(), *m_interaction);
    event->accept();
    emit endProgram();
}
