#include "polygon_tool.h"

#include "canvas/surface.h"

#include <QPainter>

PolygonTool::PolygonTool(ToolContext &context)
    : CanvasTool(context,
        { QStringLiteral("多边形"), QStringLiteral("绘制多边形，双击结束绘制"),
            QStringLiteral("polygon") })
{ }

void PolygonTool::press(QPointF at, Qt::MouseButton)
{
    Surface &canvas = context().canvas();
    m_rubberColour = canvas.drawColour();
    m_rubber = QLineF(at, at);
    const QPoint vertex = roundedPoint(at);
    if (m_first) {
        m_first = false;
        m_started = true;
        m_rubberVisible = true;
        m_firstVertex = vertex;
    } else {
        canvas.line(m_lastVertex, at);
    }
    m_lastVertex = vertex;
    context().requestRepaint();
}

void PolygonTool::stretchRubber(QPointF at)
{
    m_rubber.setP2(at);
    context().requestRepaint();
}

void PolygonTool::move(QPointF at, bool)
{
    stretchRubber(at);
}

void PolygonTool::release(QPointF at)
{
    stretchRubber(at);
}

void PolygonTool::doubleClick(QPointF)
{
    // Before any vertex there is no edge to close.
    if (!m_started)
        return;
    context().canvas().line(m_lastVertex, m_firstVertex);
    m_first = true;
    m_rubberVisible = false;
    context().requestRepaint();
}

void PolygonTool::paintOverlay(QPainter &painter) const
{
    if (!m_rubberVisible)
        return;
    painter.setPen(QPen(m_rubberColour, 1));
    painter.drawLine(m_rubber);
}
