#include "polygon_tool.h"

#include "canvas/tool_machine.h"

void PolygonTool::press(QPointF at, Qt::MouseButton)
{
    Surface &canvas = m_machine.canvas();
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
    emit m_machine.overlaysChanged();
}

void PolygonTool::stretchRubber(QPointF at)
{
    m_rubber.setP2(at);
    emit m_machine.overlaysChanged();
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
    m_machine.canvas().line(m_lastVertex, m_firstVertex);
    m_first = true;
    m_rubberVisible = false;
    emit m_machine.overlaysChanged();
}
