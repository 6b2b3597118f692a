#pragma once

#include "canvas_tool.h"

// The waveform: the press asks for the waveform window at its point.
class WaveformTool final : public CanvasTool
{
public:
    explicit WaveformTool(ToolContext &context);
    void press(QPointF at, Qt::MouseButton button) override;

private:
};
