#pragma once

#include "canvas_tool.h"

// The pen: a stroke in the drawing colour and pen width while a button is held.
class PenTool final : public CanvasTool
{
public:
    explicit PenTool(ToolContext &context);

    void press(QPointF at, Qt::MouseButton button) override;
    void move(QPointF at, bool held) override;
    void release(QPointF at) override;

private:
    bool m_drawing = false;
};
