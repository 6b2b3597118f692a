#pragma once

#include "canvas_tool.h"

// The colour picker: the left button takes the pressed pixel's colour as the primary colour,
// the right button as the secondary.
class PickerTool final : public CanvasTool
{
public:
    explicit PickerTool(ToolContext &context);

    void press(QPointF at, Qt::MouseButton button) override;

private:
};
