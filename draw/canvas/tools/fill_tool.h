#pragma once

#include "canvas_tool.h"

// The fill: a border fill in the drawing colour, bounded by the colour of the last finished
// shape.
class FillTool final : public CanvasTool
{
public:
    explicit FillTool(ToolContext &context);

    void press(QPointF at, Qt::MouseButton button) override;

private:
};
