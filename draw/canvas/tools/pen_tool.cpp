#include "pen_tool.h"

#include "canvas/tool_machine.h"

void PenTool::press(QPointF at, Qt::MouseButton)
{
    m_drawing = true;
    m_machine.canvas().setCurrentPoint(at);
    m_machine.canvas().setDrawMode(Surface::DrawMode::Copy);
}

void PenTool::move(QPointF at, bool held)
{
    if (held && m_drawing)
        m_machine.canvas().lineTo(at);
}

void PenTool::release(QPointF)
{
    m_machine.setLastColour(m_machine.canvas().drawColour());
    m_drawing = false;
}
