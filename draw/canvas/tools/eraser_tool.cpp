#include "eraser_tool.h"

#include "canvas/tool_machine.h"

namespace {

constexpr int kEraserPen = 7;
// The square's side per line-width position.
constexpr double kSidePerPosition = 10;

} // namespace

void EraserTool::press(QPointF at, Qt::MouseButton)
{
    Surface &canvas = m_machine.canvas();
    m_erasing = true;
    canvas.setCurrentPoint(at);
    canvas.setDrawMode(Surface::DrawMode::Copy);
    canvas.setPenWidth(kEraserPen);
    m_visible = true;
    emit m_machine.cursorChanged(Qt::CrossCursor);
    const double side = (m_machine.widthPosition() + 1) * kSidePerPosition;
    m_square.setSize(QSizeF(side, side));
    emit m_machine.overlaysChanged();
}

void EraserTool::move(QPointF at, bool held)
{
    const double side = m_square.width();
    m_square.moveTopLeft(QPointF(at.x() - side / 2, at.y() - side / 2));
    emit m_machine.overlaysChanged();
    if (held && m_erasing)
        m_machine.canvas().line(
            m_square.topLeft(), m_square.bottomRight(), Qt::white, Surface::LineForm::FilledBox);
}

void EraserTool::release(QPointF)
{
    m_erasing = false;
    m_visible = false;
    emit m_machine.overlaysChanged();
    emit m_machine.cursorChanged(Qt::ArrowCursor);
    m_machine.canvas().setPenWidth(m_machine.widthPosition() + 1);
}
