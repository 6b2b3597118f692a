#include "eraser_tool.h"

#include "canvas/surface.h"

#include <QPainter>

EraserTool::EraserTool(ToolContext &context)
    : CanvasTool(
        context, { QStringLiteral("橡皮"), QStringLiteral("擦除"), QStringLiteral("eraser") })
{ }

namespace {

constexpr int kEraserPen = 7;
// The square's side per line-width position.
constexpr double kSidePerPosition = 10;

} // namespace

void EraserTool::press(QPointF at, Qt::MouseButton)
{
    Surface &canvas = context().canvas();
    m_erasing = true;
    canvas.setCurrentPoint(at);
    canvas.setDrawMode(Surface::DrawMode::Copy);
    canvas.setPenWidth(kEraserPen);
    m_visible = true;
    context().setCursor(Qt::CrossCursor);
    const double side = (context().widthPosition() + 1) * kSidePerPosition;
    m_square.setSize(QSizeF(side, side));
    context().requestRepaint();
}

void EraserTool::move(QPointF at, bool held)
{
    const double side = m_square.width();
    m_square.moveTopLeft(QPointF(at.x() - side / 2, at.y() - side / 2));
    context().requestRepaint();
    if (held && m_erasing)
        context().canvas().line(
            m_square.topLeft(), m_square.bottomRight(), Qt::white, Surface::LineForm::FilledBox);
}

void EraserTool::release(QPointF)
{
    m_erasing = false;
    m_visible = false;
    context().requestRepaint();
    context().setCursor(Qt::ArrowCursor);
    context().canvas().setPenWidth(context().widthPosition() + 1);
}

void EraserTool::paintOverlay(QPainter &painter) const
{
    if (!m_visible)
        return;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(m_square);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(m_square);
}
