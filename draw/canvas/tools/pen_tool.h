#pragma once

#include "canvas_tool.h"

class ToolMachine;

// The pen: a stroke in the drawing colour and pen width while a button is held.
class PenTool final : public CanvasTool
{
public:
    explicit PenTool(ToolMachine &machine)
        : m_machine(machine)
    { }

    void press(QPointF at, Qt::MouseButton button) override;
    void move(QPointF at, bool held) override;
    void release(QPointF at) override;

private:
    ToolMachine &m_machine;
    bool m_drawing = false;
};
