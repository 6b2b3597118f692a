// Freehand tools: pen, eraser and spray.
#include "tool_machine.h"

namespace {

constexpr int kEraserPen = 7;
// Each spray burst scatters 7 × 7 dots up to this many pixels per step from the centre.
constexpr double kSprayReach = 5;

} // namespace

void ToolMachine::penPress(QPointF at)
{
    m_drag.pen = true;
    m_canvas.setCurrentPoint(at);
    m_canvas.setDrawMode(Surface::DrawMode::Copy);
}

void ToolMachine::penMove(QPointF at, bool held)
{
    if (held && m_drag.pen)
        m_canvas.lineTo(at);
}

void ToolMachine::penRelease()
{
    m_lastColour = m_canvas.drawColour();
    m_drag.pen = false;
}

void ToolMachine::eraserPress(QPointF at)
{
    m_drag.eraser = true;
    m_canvas.setCurrentPoint(at);
    m_canvas.setDrawMode(Surface::DrawMode::Copy);
    m_canvas.setPenWidth(kEraserPen);
    m_eraserVisible = true;
    emit cursorChanged(Qt::CrossCursor);
    const double side = (m_widthPosition + 1) * 10;
    m_eraserSquare.setSize(QSizeF(side, side));
    emit overlaysChanged();
}

void ToolMachine::eraserMove(QPointF at, bool held)
{
    const double side = m_eraserSquare.width();
    m_eraserSquare.moveTopLeft(QPointF(at.x() - side / 2, at.y() - side / 2));
    emit overlaysChanged();
    if (held && m_drag.eraser)
        m_canvas.line(m_eraserSquare.topLeft(), m_eraserSquare.bottomRight(), Qt::white,
            Surface::LineForm::FilledBox);
}

void ToolMachine::eraserRelease()
{
    m_drag.eraser = false;
    m_eraserVisible = false;
    emit overlaysChanged();
    emit cursorChanged(Qt::ArrowCursor);
    m_canvas.setPenWidth(m_widthPosition + 1);
}

void ToolMachine::aimSpray(QPointF at)
{
    m_sprayTimer.start();
    m_sprayCentre = QPointF(at.x(), roundHalfEven(at.y()));
}

void ToolMachine::sprayPress(QPointF at)
{
    m_drag.spray = true;
    aimSpray(at);
}

void ToolMachine::sprayMove(QPointF at, bool held)
{
    if (held && m_drag.spray)
        aimSpray(at);
}

void ToolMachine::sprayRelease()
{
    m_sprayTimer.stop();
    m_drag.spray = false;
}

void ToolMachine::sprayTick()
{
    m_canvas.setPenWidth(1);
    for (int i = -3; i <= 3; ++i) {
        for (int j = -3; j <= 3; ++j) {
            const double r1 = m_random.generateDouble();
            const double r2 = m_random.generateDouble();
            m_canvas.setPixel(QPointF(m_sprayCentre.x() + i * r1 * kSprayReach,
                m_sprayCentre.y() + j * r2 * kSprayReach));
        }
    }
}
