#pragma once

#include "redrawn_shape_tool.h"

// The rounded rectangle between the press and the pointer; the last move's shape stays.
class RoundRectTool final : public RedrawnShapeTool
{
public:
    explicit RoundRectTool(ToolContext &context);

protected:
    QRect draw(QPointF from, QPointF at) override;
    bool drawsOnRelease() const override { return false; }
};
