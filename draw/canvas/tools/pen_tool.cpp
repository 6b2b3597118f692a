#include "pen_tool.h"

#include "canvas/surface.h"

PenTool::PenTool(ToolContext &context)
    : CanvasTool(context, { QStringLiteral("画笔"), QStringLiteral("画笔"), QStringLiteral("pen") })
{ }

void PenTool::press(QPointF at, Qt::MouseButton)
{
    m_drawing = true;
    context().canvas().setCurrentPoint(at);
    context().canvas().setDrawMode(Surface::DrawMode::Copy);
}

void PenTool::move(QPointF at, bool held)
{
    if (held && m_drawing)
        context().canvas().lineTo(at);
}

void PenTool::release(QPointF)
{
    context().setLastColour(context().canvas().drawColour());
    m_drawing = false;
}
