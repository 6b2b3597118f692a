// The rectangular selection and its clipboard: cut, copy and paste.
#include "tool_machine.h"

#include <QPainter>
#include <cmath>

void ToolMachine::selectionPress(QPointF at)
{
    m_drag.selection = true;
    m_sel1 = at;
}

void ToolMachine::placeEdges(QPointF corner)
{
    m_edges[0] = QLineF(m_sel1, QPointF(corner.x(), m_sel1.y()));
    m_edges[1] = QLineF(m_sel1, QPointF(m_sel1.x(), corner.y()));
    m_edges[2] = QLineF(QPointF(m_sel1.x(), corner.y()), corner);
    m_edges[3] = QLineF(QPointF(corner.x(), m_sel1.y()), corner);
    emit overlaysChanged();
}

void ToolMachine::selectionMove(QPointF at, bool held)
{
    if (!held || !m_drag.selection)
        return;
    m_selected = true;
    placeEdges(at);
}

void ToolMachine::selectionRelease(QPointF at)
{
    placeEdges(at);
    m_sel2 = at;
    m_drag.selection = false;
}

QRect ToolMachine::selectionRegion() const
{
    return QRect(roundHalfEven(m_sel1.x()), roundHalfEven(m_sel1.y()),
        roundHalfEven(std::abs(m_sel2.x() - m_sel1.x())),
        roundHalfEven(std::abs(m_sel2.y() - m_sel1.y())));
}

void ToolMachine::copy()
{
    const QRect region = selectionRegion();
    if (!m_selected || region.isEmpty())
        return;
    m_clipboard = onWhite(m_canvas.image(), region.size(), region);
}

void ToolMachine::cut()
{
    const QRect region = selectionRegion();
    if (!m_selected || region.isEmpty())
        return;
    copy();
    m_canvas.line(region.topLeft(), region.topLeft() + QPoint(region.width(), region.height()),
        Qt::white, Surface::LineForm::FilledBox);
}

void ToolMachine::paste()
{
    const QRect region = selectionRegion();
    if (!m_selected || region.isEmpty())
        return;
    // Beyond the buffer's picture (a larger selection, or nothing copied yet) the paste is white.
    m_canvas.paintPicture(onWhite(m_clipboard, region.size()), region.topLeft());
    // The buffer is wiped after a paste, so a second paste puts white.
    if (!m_clipboard.isNull()) {
        QPainter wipe(&m_clipboard);
        wipe.fillRect(QRect(0, 0, region.width() + 1, region.height() + 1), Qt::white);
    }
}
