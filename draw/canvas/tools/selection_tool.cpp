#include "selection_tool.h"

#include "canvas/surface.h"

#include <QPainter>

#include <cmath>

SelectionTool::SelectionTool(ToolContext &context)
    : CanvasTool(context,
        { QStringLiteral("选区"), QStringLiteral("选择剪切、粘贴的区域"),
            QStringLiteral("selection") })
{ }

void SelectionTool::press(QPointF at, Qt::MouseButton)
{
    m_dragging = true;
    m_corner1 = at;
}

void SelectionTool::placeEdges(QPointF corner)
{
    m_edges[0] = QLineF(m_corner1, QPointF(corner.x(), m_corner1.y()));
    m_edges[1] = QLineF(m_corner1, QPointF(m_corner1.x(), corner.y()));
    m_edges[2] = QLineF(QPointF(m_corner1.x(), corner.y()), corner);
    m_edges[3] = QLineF(QPointF(corner.x(), m_corner1.y()), corner);
    context().requestRepaint();
}

void SelectionTool::move(QPointF at, bool held)
{
    if (!held || !m_dragging)
        return;
    m_selected = true;
    placeEdges(at);
}

void SelectionTool::release(QPointF at)
{
    placeEdges(at);
    m_corner2 = at;
    m_dragging = false;
}

QRect SelectionTool::region() const
{
    return QRect(roundHalfEven(m_corner1.x()), roundHalfEven(m_corner1.y()),
        roundHalfEven(std::abs(m_corner2.x() - m_corner1.x())),
        roundHalfEven(std::abs(m_corner2.y() - m_corner1.y())));
}

void SelectionTool::copy()
{
    const QRect area = region();
    if (!m_selected || area.isEmpty())
        return;
    m_clipboard = onWhite(context().canvas().image(), area.size(), area);
}

void SelectionTool::cut()
{
    const QRect area = region();
    if (!m_selected || area.isEmpty())
        return;
    copy();
    context().canvas().line(area.topLeft(), area.topLeft() + QPoint(area.width(), area.height()),
        Qt::white, Surface::LineForm::FilledBox);
}

void SelectionTool::paste()
{
    const QRect area = region();
    if (!m_selected || area.isEmpty())
        return;
    // Beyond the buffer's picture (a larger selection, or nothing copied yet) the paste is white.
    context().canvas().paintPicture(onWhite(m_clipboard, area.size()), area.topLeft());
    // The buffer is wiped after a paste, so a second paste puts white.
    if (!m_clipboard.isNull()) {
        QPainter wipe(&m_clipboard);
        wipe.fillRect(QRect(0, 0, area.width() + 1, area.height() + 1), Qt::white);
    }
}

void SelectionTool::paintOverlay(QPainter &painter) const
{
    for (const QLineF &edge : m_edges) {
        if (edge.p1() == edge.p2())
            continue;
        painter.setPen(QPen(Qt::white, 1));
        painter.drawLine(edge);
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawLine(edge);
    }
}
