#pragma once

#include "canvas_tool.h"

// The text: the press sets the canvas's current point and asks for the text window.
class TextTool final : public CanvasTool
{
public:
    explicit TextTool(ToolContext &context);
    void press(QPointF at, Qt::MouseButton button) override;

private:
};
