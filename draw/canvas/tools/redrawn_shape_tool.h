#pragma once

#include "canvas_tool.h"

#include <QRect>

// The base of the circle and the rounded rectangle: every move takes the previous preview off
// (putting back the pixels the press found there) and draws the shape afresh to the pointer.
class RedrawnShapeTool : public CanvasTool
{
public:
    using CanvasTool::CanvasTool;

    void press(QPointF at, Qt::MouseButton button) override;
    void move(QPointF at, bool held) override;
    void release(QPointF at) override;

protected:
    // Draws the shape from the press to `at`; returns the rectangle it wrote.
    virtual QRect draw(QPointF from, QPointF at) = 0;
    // The shape is finished at the release point.
    virtual bool drawsOnRelease() const = 0;

private:
    void redraw(QPointF at);

    bool m_dragging = false;
    QPointF m_start;
    QRect m_preview;
};
