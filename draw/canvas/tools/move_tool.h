#pragma once

#include "canvas_tool.h"

// The canvas move: a drag asks to move the canvas widget by the distance from the press.
class MoveTool final : public CanvasTool
{
public:
    explicit MoveTool(ToolContext &context);
    void press(QPointF at, Qt::MouseButton button) override;
    void move(QPointF at, bool held) override;
    void release(QPointF at) override;

private:
    bool m_dragging = false;
    QPointF m_start;
};
