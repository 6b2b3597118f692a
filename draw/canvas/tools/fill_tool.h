#pragma once

#include "canvas_tool.h"

class ToolMachine;

// The fill: a border fill in the drawing colour, bounded by the colour of the last finished
// shape.
class FillTool final : public CanvasTool
{
public:
    explicit FillTool(ToolMachine &machine)
        : m_machine(machine)
    { }

    void press(QPointF at, Qt::MouseButton button) override;

private:
    ToolMachine &m_machine;
};
