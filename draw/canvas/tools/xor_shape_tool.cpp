#include "xor_shape_tool.h"

#include "canvas/surface.h"

namespace {

// The exclusive-or preview is drawn in the inverse colour, so that black shows on white.
QColor inverse(const QColor &colour)
{
    return QColor::fromRgb(~colour.rgb() & 0x00ffffff);
}

ToolButton buttonOf(Surface::LineForm form)
{
    if (form == Surface::LineForm::Segment)
        return { QStringLiteral("直线"), QStringLiteral("绘制直线"), QStringLiteral("line") };
    return { QStringLiteral("矩形"), QStringLiteral("绘制矩形"), QStringLiteral("rectangle") };
}

} // namespace

XorShapeTool::XorShapeTool(ToolContext &context, Surface::LineForm form)
    : CanvasTool(context, buttonOf(form))
    , m_form(form)
{ }

void XorShapeTool::press(QPointF at, Qt::MouseButton)
{
    m_dragging = true;
    m_start = m_end = at;
    context().canvas().setDrawMode(Surface::DrawMode::Xor);
}

void XorShapeTool::move(QPointF at, bool held)
{
    if (!held || !m_dragging)
        return;
    Surface &canvas = context().canvas();
    const QColor preview = inverse(canvas.drawColour());
    canvas.line(m_start, m_end, preview, m_form);
    canvas.line(m_start, at, preview, m_form);
    m_end = at;
}

void XorShapeTool::release(QPointF)
{
    Surface &canvas = context().canvas();
    m_dragging = false;
    // The line's last preview is taken off by drawing over it in the drawing colour itself,
    // as the tool always did; the rectangle's by its inverse.
    const bool isLine = m_form == Surface::LineForm::Segment;
    canvas.line(
        m_start, m_end, isLine ? canvas.drawColour() : inverse(canvas.drawColour()), m_form);
    canvas.setDrawMode(Surface::DrawMode::Copy);
    canvas.line(m_start, m_end, m_form);
    context().setLastColour(canvas.drawColour());
}
