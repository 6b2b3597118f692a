#include "round_rect_tool.h"

#include "canvas/surface.h"

RoundRectTool::RoundRectTool(ToolContext &context)
    : RedrawnShapeTool(context,
        { QStringLiteral("圆角矩形"), QStringLiteral("绘制圆角矩形"),
            QStringLiteral("round_rectangle") })
{ }

QRect RoundRectTool::draw(QPointF from, QPointF at)
{
    return context().canvas().roundRect(roundedPoint(from), roundedPoint(at));
}
