#include "intext_window.h"

#include "canvas/surface.h"
#include "canvas/twips.h"
#include "figures/text_label.h"
#include "interaction/interaction.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

IntextWindow::IntextWindow(Surface &canvas, Interaction &interaction, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_canvas(canvas)
    , m_interaction(interaction)
{
    setObjectName(QStringLiteral("intext"));
    setWindowTitle(QStringLiteral("插入字体"));

    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setMinimumWidth(320);
    auto *fontButton = new QPushButton(QStringLiteral("选择字体"), this);
    fontButton->setObjectName(QStringLiteral("Command2"));
    auto *insertButton = new QPushButton(QStringLiteral("确认插入"), this);
    insertButton->setObjectName(QStringLiteral("Command1"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(fontButton);
    buttons->addStretch();
    buttons->addWidget(insertButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(buttons);

    connect(fontButton, &QPushButton::clicked, this, &IntextWindow::pickFont);
    connect(insertButton, &QPushButton::clicked, this, &IntextWindow::insert);
}

void IntextWindow::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        move(twipsToPixels(4000, 4000, logicalDpiX()));
        m_text->clear();
        m_text->setFont(withPickedFont(m_text->font(), m_canvas.font()));
        QPalette palette = m_text->palette();
        palette.setColor(QPalette::Text, m_canvas.drawColour());
        m_text->setPalette(palette);
    }
    QWidget::showEvent(event);
}

void IntextWindow::pickFont()
{
    if (const std::optional<QFont> picked = m_interaction.pickFont(m_text->font()))
        m_text->setFont(withPickedFont(m_text->font(), *picked));
}

void IntextWindow::insert()
{
    printLabel(m_canvas, m_text->text(), m_text->font(), m_text->palette().color(QPalette::Text));
    close();
}
