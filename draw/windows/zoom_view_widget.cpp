#include "zoom_view_widget.h"

#include <QPaintEvent>
#include <QPainter>

ZoomViewWidget::ZoomViewWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture1_copy2"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

void ZoomViewWidget::setImage(const QImage &image)
{
    m_image = image;
    resize(image.size());
    update();
}

void ZoomViewWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), m_image, event->rect());
}
