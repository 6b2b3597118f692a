#include "colour_box.h"

#include "canvas/shell_rules.h"

#include <QMouseEvent>
#include <QPainter>

PaletteWidget::PaletteWidget(QWidget *parent)
    : QWidget(parent)
    , m_image(paletteImage())
{
    setObjectName(QStringLiteral("Picture2"));
    setFixedSize(m_image.size());
    setCursor(Qt::PointingHandCursor);
}

void PaletteWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

void PaletteWidget::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (!m_image.rect().contains(at))
        return;
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        emit picked(QColor::fromRgb(m_image.pixel(at)), event->button());
}

SwatchWidget::SwatchWidget(const QString &name, QSize size, const QColor &colour, QWidget *parent)
    : QWidget(parent)
    , m_colour(colour)
{
    setObjectName(name);
    setFixedSize(size);
}

void SwatchWidget::setColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

void SwatchWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_colour);
    // A sunken edge as picture boxes have.
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, 0, 0, height() - 1);
    painter.setPen(Qt::white);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
}
