#include "xor_shape_tool.h"

#include "canvas/tool_machine.h"

namespace {

// The exclusive-or preview is drawn in the inverse colour, so that black shows on white.
QColor inverse(const QColor &colour)
{
    return QColor::fromRgb(~colour.rgb() & 0x00ffffff);
}

} // namespace

void XorShapeTool::press(QPointF at, Qt::MouseButton)
{
    m_dragging = true;
    m_start = m_end = at;
    m_machine.canvas().setDrawMode(Surface::DrawMode::Xor);
}

void XorShapeTool::move(QPointF at, bool held)
{
    if (!held || !m_dragging)
        return;
    Surface &canvas = m_machine.canvas();
    const QColor preview = inverse(canvas.drawColour());
    canvas.line(m_start, m_end, preview, m_form);
    canvas.line(m_start, at, preview, m_form);
    m_end = at;
}

void XorShapeTool::release(QPointF)
{
    Surface &canvas = m_machine.canvas();
    m_dragging = false;
    // The line's last preview is taken off by drawing over it in the drawing colour itself,
    // as the tool always did; the rectangle's by its inverse.
    const bool isLine = m_form == Surface::LineForm::Segment;
    canvas.line(
        m_start, m_end, isLine ? canvas.drawColour() : inverse(canvas.drawColour()), m_form);
    canvas.setDrawMode(Surface::DrawMode::Copy);
    canvas.line(m_start, m_end, m_form);
    m_machine.setLastColour(canvas.drawColour());
}
