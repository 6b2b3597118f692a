#include "stamp_tool.h"

#include "canvas/stamp_geometry.h"
#include "canvas/surface.h"

#include <QPainter>

namespace {

QImage whiteStamp()
{
    QImage stamp(kStampSize, QImage::Format_RGB32);
    stamp.fill(Qt::white);
    return stamp;
}

} // namespace

StampTool::StampTool(ToolContext &context)
    : CanvasTool(context, { {}, QStringLiteral("在图片上插入元器件"), {} })
{
    setStamp(whiteStamp());
}

void StampTool::setStamp(const QImage &stamp)
{
    m_stamp = stamp;
    m_shown = whiteAsTransparent(stamp);
}

void StampTool::paintOverlay(QPainter &painter) const
{
    if (!m_visible)
        return;
    painter.drawImage(rect().topLeft(), m_shown);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(33, 110, 200), 1, Qt::DashLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void StampTool::move(QPointF at, bool)
{
    if (!m_placing)
        return;
    m_at = roundedPoint(at) - QPoint(kStampOffset, kStampOffset);
    m_pointer = QPointF(at.x(), roundHalfEven(at.y()));
    context().requestRepaint();
}

void StampTool::cancel()
{
    m_placing = false;
    m_visible = false;
    setStamp(whiteStamp());
    context().requestRepaint();
}

void StampTool::show()
{
    m_visible = true;
    context().requestRepaint();
}

void StampTool::arm(const QImage &preview)
{
    Surface stamp(preview.size().expandedTo(kStampSize));
    stamp.transparentCopy(preview, preview.rect(), QPoint(0, 0));
    setStamp(stamp.image());
    m_placing = true;
    context().requestRepaint();
}

void StampTool::print()
{
    context().canvas().transparentCopy(m_stamp, m_stamp.rect(),
        QPoint(roundHalfEven(m_pointer.x() - kStampOffset), int(m_pointer.y()) - kStampOffset));
    cancel();
}

bool StampTool::contains(QPointF at) const
{
    return m_visible && rect().contains(at.toPoint());
}
