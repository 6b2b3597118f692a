// Form11: 提交 (also Ctrl+Enter) and 创建.

#include "form11.h"

#include "authoring/picture_slots.h"
#include "authoring/submit.h"
#include "banks/bank_creation.h"
#include "question_form.h"
#include "signin/run_variables.h"
#include "ui_form11.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShortcut>

namespace {

// The line under the question box that names a similar question, made on first use: the box's
// place in its grid becomes a column of the box and the line.
void showSimilarNote(QPlainTextEdit *timu, const QString &note)
{
    QWidget *form = timu->parentWidget();
    auto *line = form->findChild<QLabel *>(QStringLiteral("similarNote"));
    if (!line) {
        if (note.isEmpty())
            return;
        for (QGridLayout *grid : form->findChildren<QGridLayout *>()) {
            const int index = grid->indexOf(timu);
            if (index < 0)
                continue;
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            grid->removeWidget(timu);
            auto *stack = new QVBoxLayout;
            stack->setContentsMargins(0, 0, 0, 0);
            stack->setSpacing(2);
            // The box keeps all the height it had; the line takes only its own.
            stack->addWidget(timu, 1);
            line = new QLabel(form);
            line->setObjectName(QStringLiteral("similarNote"));
            line->setWordWrap(true);
            line->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
            line->setStyleSheet(QStringLiteral("color: #9a5b00;"));
            stack->addWidget(line, 0);
            grid->addLayout(stack, row, column, rows, columns);
            // The question's row takes the height the window has to spare, as the box did.
            grid->setRowStretch(row, 1);
            break;
        }
        if (!line)
            return;
    }
    line->setText(note);
    line->setVisible(!note.isEmpty());
}

} // namespace

void Form11::connectSubmit()
{
    connect(m_ui->Command1, &QPushButton::clicked, this, &Form11::submit);
    connect(m_ui->Command5, &QPushButton::clicked, this, &Form11::createBank);
    // Question editors submit with Ctrl+Enter from any box of the window.
    for (const QKeySequence &keys :
        { QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter) }) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (m_ui->Command1->isEnabled())
                submit();
        });
    }
}

QuestionDraft Form11::readDraft() const
{
    QuestionDraft draft;
    draft.bank = m_ui->Combo1->currentText();
    draft.serverBox = m_ui->Combo3->currentText();
    draft.type = tickedType();
    draft.id2 = m_ui->id2->text();
    draft.adder = m_ui->adder->text();
    draft.boxes = m_form->readBoxes();
    draft.pictures = m_form->pictureChoices();
    draft.ignoreErrors = m_ui->Check6->isChecked();
    return draft;
}

void Form11::writeDraft(const QuestionDraft &draft)
{
    m_form->writeBoxes(draft.boxes);
    m_ui->id2->setText(draft.id2);
    for (int slot = 0; slot < int(kPictureSlots.size()); ++slot) {
        m_form->pictureFlag(slot)->setChecked(draft.pictures[slot].flagged);
        m_form->picturePath(slot)->setText(draft.pictures[slot].path);
    }
}

// Command1 always comes back; the administrators' commands only for an administrator.
void Form11::enableButtons()
{
    m_ui->Command1->setEnabled(true);
    for (QPushButton *button : { m_ui->Command2, m_ui->Command3, m_ui->Command4 })
        button->setEnabled(m_administrator);
}

void Form11::submit()
{
    m_form->resetOptionLabels();
    QuestionDraft draft = readDraft();
    const SubmitContext context {
        m_settings,
        &m_serverSession,
        [this] {
            for (QPushButton *button :
                { m_ui->Command1, m_ui->Command2, m_ui->Command3, m_ui->Command4 })
                button->setEnabled(false);
        },
        // The window shows the cleared boxes and the new 序号 while the success message is up.
        [this, &draft] {
            writeDraft(draft);
            m_ui->Label24->show();
        },
        [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); },
    };
    const SubmitOutcome outcome
        = submitQuestion(draft, m_variables, m_run, context, *m_interaction);
    writeDraft(draft);
    showSimilarNote(m_ui->timu, outcome.similarNote);
    if (!outcome.sid.isEmpty()) {
        m_run.sid = outcome.sid;
        m_storedOn = outcome.storedOn;
    }
    if (outcome.buttonsDisabled)
        enableButtons();
}

const QString &Form11::sid() const
{
    return m_run.sid;
}

void Form11::createBank()
{
    const BankCreation creation = ::createBank(m_ui->Combo1->currentText(),
        m_ui->Combo3->currentText(), m_settings, m_run, *m_interaction, &m_serverSession);
    if (!creation.download.isEmpty())
        m_variables.download = creation.download;
}
