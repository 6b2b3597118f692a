#pragma once

#include "canvas_tool.h"

#include <QColor>
#include <QLineF>
#include <QPoint>

// The polygon: each press draws the edge from the last vertex and starts a rubber line to the
// pointer; a double-click draws the closing edge to the first vertex.
class PolygonTool final : public CanvasTool
{
public:
    explicit PolygonTool(ToolContext &context);

    void press(QPointF at, Qt::MouseButton button) override;
    void move(QPointF at, bool held) override;
    void release(QPointF at) override;
    void doubleClick(QPointF at) override;
    // The rubber line in the colour of its press.
    void paintOverlay(QPainter &painter) const override;

    bool rubberVisible() const { return m_rubberVisible; }
    QLineF rubberLine() const { return m_rubber; }
    QColor rubberColour() const { return m_rubberColour; }

private:
    void stretchRubber(QPointF at);

    bool m_first = true;
    bool m_started = false;
    QPoint m_firstVertex, m_lastVertex;
    bool m_rubberVisible = false;
    QLineF m_rubber;
    QColor m_rubberColour;
};
