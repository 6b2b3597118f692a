#include "palette_widget.h"

#include "canvas/palette.h"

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
