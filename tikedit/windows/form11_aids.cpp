// Form11: the editing aids only the add-question window has (the answer and explanation
// double-clicks, blanks, placeholder options, draw); the shared ones are QuestionForm's.

#include "form11.h"

#include "authoring/editing_aids.h"
#include "authoring/outside_programs.h"
#include "interaction/interaction.h"
#include "plain_text_boxes.h"
#include "question_form.h"
#include "ui_form11.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

void Form11::connectEditingAids()
{
    m_form->onDoubleClick(m_ui->answer, [this] {
        if (const auto answer = answerOnDoubleClick(tickedType()))
            m_ui->answer->setText(*answer);
    });
    m_form->onDoubleClick(m_ui->why0, [this] {
        if (const auto text
            = explanationFromClipboard(normalizeLineBreaks(QGuiApplication::clipboard()->text())))
            setBoxText(m_ui->why0, *text);
    });
    connect(m_ui->Label22, &ClickableLabel::clicked, this, [this] {
        EditableBoxes boxes = m_form->readBoxes();
        if (!makeBlank(boxes, m_ui->timu->textCursor().selectedText(), tickedType())) {
            m_interaction->inform(kBlankNeedsSelection);
            return;
        }
        m_form->writeBoxes(boxes);
    });
    connect(m_ui->Label29, &ClickableLabel::clicked, this, [this] {
        EditableBoxes boxes = m_form->readBoxes();
        if (fillNoneOptions(boxes.options, *m_interaction))
            m_form->writeBoxes(boxes);
    });
    connect(m_ui->Label30, &ClickableLabel::clicked, this, [this] {
        EditableBoxes boxes = m_form->readBoxes();
        clearOptionsAToD(boxes.options);
        m_form->writeBoxes(boxes);
    });
    connect(m_ui->Label34, &ClickableLabel::clicked, this, [this] {
        const QString timu = boxText(m_ui->timu);
        if (!timu.isEmpty())
            setBoxText(m_ui->timu, withoutBlanks(timu));
    });
    connect(m_ui->Label35, &ClickableLabel::clicked, this,
        [this] { startDraw(QCoreApplication::applicationDirPath(), *m_interaction); });
}
