#pragma once

#include <QPointF>
#include <Qt>

// One tool of the canvas. The tool machine hands the current tool the canvas's mouse events in
// canvas pixels, after it has begun the press's undo step and set the drawing colour of the
// pressed button. A tool owns its own state; what it shows on top of the drawing it keeps for
// the canvas widget to paint.
class CanvasTool
{
public:
    virtual ~CanvasTool() = default;

    virtual void press(QPointF at, Qt::MouseButton button) = 0;
    // `held`: a mouse button is down.
    virtual void move(QPointF, bool) { }
    virtual void release(QPointF) { }
    // The second press of a double-click (its first press and release came before).
    virtual void doubleClick(QPointF) { }
    // Another tool was chosen.
    virtual void cancel() { }
};
