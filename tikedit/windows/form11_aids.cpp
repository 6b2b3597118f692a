// Form11: the editing aids (option labels, templates, blanks, fills, clipboard boxes, draw).

#include "form11.h"

#include "authoring/editing_aids.h"
#include "authoring/outside_programs.h"
#include "interaction/interaction.h"
#include "plain_text_boxes.h"
#include "ui_form11.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

namespace {

const QColor kMarkedOption(255, 0, 0);

QString clipboardText()
{
    return normalizeLineBreaks(QGuiApplication::clipboard()->text());
}

} // namespace

QLabel *Form11::optionLabel(int index) const
{
    const std::array<QLabel *, 6> labels = { m_ui->Label6, m_ui->Label8, m_ui->Label10,
        m_ui->Label12, m_ui->Label14, m_ui->Label16 };
    return labels.at(index);
}

EditableBoxes Form11::readBoxes() const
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

void Form11::writeBoxes(const EditableBoxes &boxes)
{
    setBoxText(m_ui->timu, boxes.timu);
    m_ui->answer->setText(boxes.answer);
    for (int i = 0; i < 6; ++i)
        setBoxText(optionBox(i), boxes.options[i]);
    m_ui->nandu->setText(boxes.nandu);
    setBoxText(m_ui->why0, boxes.why0);
}

void Form11::markOption(int index)
{
    m_ui->answer->setText(
        answerAfterOptionClick(index, m_ui->answer->text(), tickedType() == TickedType::Multiple));
    QLabel *label = optionLabel(index);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kMarkedOption);
    label->setPalette(palette);
}

void Form11::resetOptionLabels()
{
    for (int i = 0; i < 6; ++i) {
        QLabel *label = optionLabel(i);
        QPalette palette = label->palette();
        palette.setColor(
            QPalette::WindowText, QGuiApplication::palette().color(QPalette::ButtonText));
        label->setPalette(palette);
    }
}

void Form11::connectEditingAids()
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
    onDoubleClick(m_ui->answer, [this] {
        if (const auto answer = answerOnDoubleClick(tickedType()))
            m_ui->answer->setText(*answer);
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
    onDoubleClick(m_ui->why0, [this] {
        if (const auto text = explanationFromClipboard(clipboardText()))
            setBoxText(m_ui->why0, *text);
    });
    connect(m_ui->Label21, &ClickableLabel::clicked, this, [this] {
        EditableBoxes boxes = readBoxes();
        resetBoxes(boxes, tickedType());
        writeBoxes(boxes);
    });
    connect(m_ui->Label22, &ClickableLabel::clicked, this, [this] {
        EditableBoxes boxes = readBoxes();
        if (!makeBlank(boxes, m_ui->timu->textCursor().selectedText(), tickedType())) {
            m_interaction->inform(kBlankNeedsSelection);
            return;
        }
        writeBoxes(boxes);
    });
    connect(m_ui->Label23, &ClickableLabel::clicked, this, [this] {
        EditableBoxes boxes = readBoxes();
        if (fillPictureOptions(boxes.options, *m_interaction, PasteWindow::AddQuestion))
            writeBoxes(boxes);
    });
    connect(m_ui->Label29, &ClickableLabel::clicked, this, [this] {
        EditableBoxes boxes = readBoxes();
        if (fillNoneOptions(boxes.options, *m_interaction))
            writeBoxes(boxes);
    });
    connect(m_ui->Label30, &ClickableLabel::clicked, this, [this] {
        EditableBoxes boxes = readBoxes();
        clearOptionsAToD(boxes.options);
        writeBoxes(boxes);
    });
    connect(m_ui->Label34, &ClickableLabel::clicked, this, [this] {
        const QString timu = boxText(m_ui->timu);
        if (!timu.isEmpty())
            setBoxText(m_ui->timu, withoutBlanks(timu));
    });
    connect(m_ui->Label35, &ClickableLabel::clicked, this,
        [this] { startDraw(QCoreApplication::applicationDirPath(), *m_interaction); });
}
