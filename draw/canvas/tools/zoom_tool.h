#pragma once

#include "canvas_tool.h"

// The magnifier: the window shows the zoom panel when it is chosen; a press on the canvas only
// begins its undo step.
class ZoomTool final : public CanvasTool
{
public:
    explicit ZoomTool(ToolContext &context)
        : CanvasTool(context,
            { QStringLiteral("放大镜"), QStringLiteral("放缩图片"), QStringLiteral("zoom") })
    { }

    void press(QPointF, Qt::MouseButton) override { }
};
