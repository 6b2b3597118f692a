#pragma once

#include "canvas_tool.h"

class ToolMachine;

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
