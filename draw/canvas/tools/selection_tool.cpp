#include "selection_tool.h"

#include "canvas/tool_machine.h"

#include <QPainter>

#include <cmath>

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
    emit m_machine.overlaysChanged();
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
    m_clipboard = onWhite(m_machine.canvas().image(), area.size(), area);
}

void SelectionTool::cut()
{
    const QRect area = region();
    if (!m_selected || area.isEmpty())
        return;
    copy();
    m_machine.canvas().line(area.topLeft(), area.topLeft() + QPoint(area.width(), area.height()),
        Qt::white, Surface::LineForm::FilledBox);
}

void SelectionTool::paste()
{
    const QRect area = region();
    if (!m_selected || area.isEmpty())
        return;
    // Beyond the buffer's picture (a larger selection, or nothing copied yet) the paste is white.
    m_machine.canvas().paintPicture(onWhite(m_clipboard, area.size()), area.topLeft());
    // The buffer is wiped after a paste, so a second paste puts white.
    if (!m_clipboard.isNull()) {
        QPainter wipe(&m_clipboard);
        wipe.fillRect(QRect(0, 0, area.width() + 1, area.height() + 1), Qt::white);
    }
}
