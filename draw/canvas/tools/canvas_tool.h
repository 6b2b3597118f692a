#pragma once

#include "tool_button.h"
#include "tool_context.h"

#include <QPointF>
#include <Qt>

#include <utility>

class QPainter;

// One tool of the canvas. The tool machine hands the current tool the canvas's mouse events in
// canvas pixels, after it has begun the press's undo step and set the drawing colour of the
// pressed button. A tool owns its own state and reaches everything else through its context;
// what it shows on top of the drawing it paints itself when the canvas widget asks.
class CanvasTool
{
public:
    CanvasTool(ToolContext &context, ToolButton button)
        : m_context(context)
        , m_button(std::move(button))
    { }
    virtual ~CanvasTool() = default;

    const ToolButton &button() const { return m_button; }

    virtual void press(QPointF at, Qt::MouseButton button) = 0;
    // `held`: a mouse button is down.
    virtual void move(QPointF, bool) { }
    virtual void release(QPointF) { }
    // The second press of a double-click (its first press and release came before).
    virtual void doubleClick(QPointF) { }
    // Paints what the tool shows over the drawing, in canvas pixels; called for every tool,
    // chosen or not, since a selection or a polygon's rubber line outlives its tool.
    virtual void paintOverlay(QPainter &) const { }

protected:
    ToolContext &context() const { return m_context; }

private:
    ToolContext &m_context;
    const ToolButton m_button;
};
