#pragma once

#include "canvas_tool.h"

class ToolMachine;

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
