#include "move_tool.h"

#include "canvas/tool_machine.h"

void MoveTool::press(QPointF at, Qt::MouseButton)
{
    m_dragging = true;
    m_start = at;
}

void MoveTool::move(QPointF at, bool held)
{
    if (held && m_dragging)
        emit m_machine.canvasMoveRequested(at - m_start);
}

void MoveTool::release(QPointF)
{
    emit m_machine.cursorChanged(Qt::ArrowCursor);
    m_dragging = false;
}
