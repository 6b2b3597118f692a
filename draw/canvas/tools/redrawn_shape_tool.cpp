#include "redrawn_shape_tool.h"

#include "canvas/surface.h"

void RedrawnShapeTool::press(QPointF at, Qt::MouseButton)
{
    m_dragging = true;
    m_start = at;
    m_preview = QRect();
}

void RedrawnShapeTool::redraw(QPointF at)
{
    // Only this shape wrote since the press began its undo step, so the step holds the pixels
    // under the previous preview.
    if (!m_preview.isEmpty())
        context().canvas().restoreStepStart(m_preview);
    m_preview = draw(m_start, at);
}

void RedrawnShapeTool::move(QPointF at, bool held)
{
    if (held && m_dragging)
        redraw(at);
}

void RedrawnShapeTool::release(QPointF at)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (drawsOnRelease()) {
        context().setLastColour(context().canvas().drawColour());
        redraw(at);
    }
}
