#pragma once

#include "redrawn_shape_tool.h"

// The circle, centred on the press, through the pointer.
class CircleTool final : public RedrawnShapeTool
{
public:
    explicit CircleTool(ToolContext &context);

protected:
    QRect draw(QPointF from, QPointF at) override;
    bool drawsOnRelease() const override { return true; }
};
