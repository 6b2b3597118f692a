#include "move_tool.h"

#include "canvas/surface.h"

MoveTool::MoveTool(ToolContext &context)
    : CanvasTool(context, {})
{ }

void MoveTool::press(QPointF at, Qt::MouseButton)
{
    m_dragging = true;
    m_start = at;
}

void MoveTool::move(QPointF at, bool held)
{
    if (held && m_dragging)
        context().moveCanvas(at - m_start);
}

void MoveTool::release(QPointF)
{
    context().setCursor(Qt::ArrowCursor);
    m_dragging = false;
}
