#include "wave_view.h"

#include "canvas/surface.h"

#include <QMouseEvent>
#include <QPainter>

WaveView::WaveView(Surface &surface, QWidget *parent)
    : QWidget(parent)
    , m_surface(surface)
{
    setObjectName(QStringLiteral("Picture1"));
    setMouseTracking(true);
    setFixedSize(surface.size());
    connect(&surface, &Surface::changed, this, [this](const QRect &area) {
        if (size() != m_surface.size())
            setFixedSize(m_surface.size());
        update(area);
    });
}

void WaveView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), m_surface.image(), event->rect());
}

void WaveView::mouseMoveEvent(QMouseEvent *event)
{
    emit pointerMoved(event->position());
}
