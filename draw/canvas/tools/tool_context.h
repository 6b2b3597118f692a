#pragma once

#include <QColor>
#include <QPointF>
#include <Qt>

class Surface;

// What a tool may reach besides its own state: the canvas, the colours and line width the
// tools share, and requests to the window around the canvas (repaint the overlays, set the
// pointer, open the text or waveform window, move the canvas widget). The tool machine
// provides it, so the tools know nothing of the machine or of any window.
class ToolContext
{
public:
    virtual Surface &canvas() = 0;

    virtual void setPrimaryColour(const QColor &colour) = 0;
    virtual void setSecondaryColour(const QColor &colour) = 0;
    // The border colour of the fill: the drawing colour of the last finished pen stroke, line,
    // rectangle or circle.
    virtual QColor lastColour() const = 0;
    virtual void setLastColour(const QColor &colour) = 0;
    // The line-width list position, counted from 0; the pen width is position + 1.
    virtual int widthPosition() const = 0;

    // What the tool paints over the drawing changed.
    virtual void requestRepaint() = 0;
    virtual void setCursor(Qt::CursorShape shape) = 0;
    // The canvas's current point is set; the text window should show.
    virtual void openTextWindow() = 0;
    // The window asks whether to insert a waveform at this point and shows the waveform window.
    virtual void openWaveformWindow(QPointF at) = 0;
    // Move the canvas widget by this much.
    virtual void moveCanvas(QPointF delta) = 0;

protected:
    ~ToolContext() = default;
};
