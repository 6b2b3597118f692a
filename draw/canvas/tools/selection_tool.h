#pragma once

#include "canvas_tool.h"

#include <QImage>
#include <QLineF>
#include <QRect>

#include <array>

// The rectangular selection and its clipboard: cut, copy and paste.
class SelectionTool final : public CanvasTool
{
public:
    explicit SelectionTool(ToolContext &context);

    void press(QPointF at, Qt::MouseButton button) override;
    void move(QPointF at, bool held) override;
    void release(QPointF at) override;
    // The edges in black dashes over a white line, which show on any picture.
    void paintOverlay(QPainter &painter) const override;

    // Each does nothing until a selection was dragged.
    void cut();
    void copy();
    void paste();
    const QImage &clipboard() const { return m_clipboard; }
    // From the press corner, the dragged width to the right and the dragged height downwards.
    QRect region() const;
    // Edges 1–4 of the selection rectangle; all (0, 0) until the first selection drag.
    const std::array<QLineF, 4> &edges() const { return m_edges; }

private:
    void placeEdges(QPointF corner);

    bool m_dragging = false;
    QPointF m_corner1, m_corner2;
    bool m_selected = false;
    std::array<QLineF, 4> m_edges {};
    QImage m_clipboard;
};
