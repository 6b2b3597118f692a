#pragma once

#include "canvas_tool.h"

class ToolMachine;

// The tools whose work is done by a window: the text, the waveform and the canvas move. Each
// press (and the move's drag) is passed on to the window as a request.

// The text: the press sets the canvas's current point and asks for the text window.
class TextTool final : public CanvasTool
{
public:
    explicit TextTool(ToolMachine &machine)
        : m_machine(machine)
    { }
    void press(QPointF at, Qt::MouseButton button) override;

private:
    ToolMachine &m_machine;
};

// The waveform: the press asks for the waveform window at its point.
class WaveformTool final : public CanvasTool
{
public:
    explicit WaveformTool(ToolMachine &machine)
        : m_machine(machine)
    { }
    void press(QPointF at, Qt::MouseButton button) override;

private:
    ToolMachine &m_machine;
};

// The canvas move: a drag asks to move the canvas widget by the distance from the press.
class MoveTool final : public CanvasTool
{
public:
    explicit MoveTool(ToolMachine &machine)
        : m_machine(machine)
    { }
    void press(QPointF at, Qt::MouseButton button) override;
    void move(QPointF at, bool held) override;
    void release(QPointF at) override;

private:
    ToolMachine &m_machine;
    bool m_dragging = false;
    QPointF m_start;
};
