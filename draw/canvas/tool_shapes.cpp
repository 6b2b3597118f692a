// Shape tools: line, rectangle, circle, rounded rectangle and polygon, and the colour picker
// and fill that work on what the shapes leave.
#include "tool_machine.h"

#include <cmath>

namespace {

// The exclusive-or preview is drawn in the inverse colour, so that black shows on white.
QColor inverse(const QColor &colour)
{
    return QColor::fromRgb(~colour.rgb() & 0x00ffffff);
}

} // namespace

void ToolMachine::xorShapePress(QPointF at)
{
    (m_tool == Tool::Line ? m_drag.line : m_drag.rectangle) = true;
    m_start = m_end = at;
    m_canvas.setDrawMode(Surface::DrawMode::Xor);
}

void ToolMachine::xorShapeMove(QPointF at, bool held)
{
    if (!held || !(m_tool == Tool::Line ? m_drag.line : m_drag.rectangle))
        return;
    const auto form = m_tool == Tool::Line ? Surface::LineForm::Segment : Surface::LineForm::Box;
    const QColor preview = inverse(m_canvas.drawColour());
    m_canvas.line(m_start, m_end, preview, form);
    m_canvas.line(m_start, at, preview, form);
    m_end = at;
}

void ToolMachine::xorShapeRelease()
{
    const bool isLine = m_tool == Tool::Line;
    (isLine ? m_drag.line : m_drag.rectangle) = false;
    const auto form = isLine ? Surface::LineForm::Segment : Surface::LineForm::Box;
    m_canvas.line(
        m_start, m_end, isLine ? m_canvas.drawColour() : inverse(m_canvas.drawColour()), form);
    m_canvas.setDrawMode(Surface::DrawMode::Copy);
    m_canvas.line(m_start, m_end, form);
    m_lastColour = m_canvas.drawColour();
}

void ToolMachine::redrawnShapePress(QPointF at)
{
    m_start = m_end = at;
    m_shapeBase = m_canvas.image();
}

void ToolMachine::circlePress(QPointF at)
{
    m_drag.circle = true;
    redrawnShapePress(at);
}

void ToolMachine::redrawCircle(QPointF at)
{
    m_canvas.setPicture(m_shapeBase);
    m_canvas.circle(m_start, std::hypot(at.x() - m_start.x(), at.y() - m_start.y()));
}

void ToolMachine::circleMove(QPointF at, bool held)
{
    if (held && m_drag.circle)
        redrawCircle(at);
}

void ToolMachine::circleRelease(QPointF at)
{
    m_drag.circle = false;
    m_lastColour = m_canvas.drawColour();
    redrawCircle(at);
}

void ToolMachine::roundRectPress(QPointF at)
{
    m_drag.roundRect = true;
    redrawnShapePress(at);
}

void ToolMachine::roundRectMove(QPointF at, bool held)
{
    if (!held || !m_drag.roundRect)
        return;
    m_canvas.setPicture(m_shapeBase);
    m_canvas.roundRect(roundedPoint(m_start), roundedPoint(at));
}

void ToolMachine::polygonPress(QPointF at)
{
    m_rubberColour = m_canvas.drawColour();
    m_rubber = QLineF(at, at);
    const QPoint vertex = roundedPoint(at);
    if (m_polyFirst) {
        m_polyFirst = false;
        m_rubberVisible = true;
        m_polyFirstVertex = vertex;
    } else {
        m_canvas.line(m_polyLastVertex, at);
    }
    m_polyLastVertex = vertex;
    emit overlaysChanged();
}

void ToolMachine::polygonMove(QPointF at)
{
    m_rubber.setP2(at);
    emit overlaysChanged();
}

void ToolMachine::doubleClick(QPointF)
{
    m_canvas.line(m_polyLastVertex, m_polyFirstVertex);
    m_polyFirst = true;
    m_rubberVisible = false;
    emit overlaysChanged();
}

void ToolMachine::pickerPress(QPointF at, Qt::MouseButton button)
{
    const std::optional<QColor> colour = m_canvas.point(at);
    if (!colour)
        return;
    if (button == Qt::RightButton)
        setSecondaryColour(*colour);
    else if (button == Qt::LeftButton)
        setPrimaryColour(*colour);
}

void ToolMachine::fillPress(QPointF at)
{
    // The seed lies one pixel right of and below the pointer, as the tool always did.
    m_canvas.floodFill(roundedPoint(at + QPointF(1, 1)), m_lastColour, m_canvas.drawColour());
}
