#include "fill_tool.h"

#include "canvas/surface.h"

FillTool::FillTool(ToolContext &context)
    : CanvasTool(context,
        { QStringLiteral("填充封闭区域"), QStringLiteral("填充区域"), QStringLiteral("fill") })
{ }

void FillTool::press(QPointF at, Qt::MouseButton)
{
    Surface &canvas = context().canvas();
    // The seed lies one pixel right of and below the pointer, as the tool always did.
    canvas.floodFill(roundedPoint(at + QPointF(1, 1)), context().lastColour(), canvas.drawColour());
}
