#include "circle_tool.h"

#include "canvas/surface.h"

CircleTool::CircleTool(ToolContext &context)
    : RedrawnShapeTool(context,
        { QStringLiteral("圆/椭圆"), QStringLiteral("绘制圆形"), QStringLiteral("circle") })
{ }

#include <cmath>

QRect CircleTool::draw(QPointF from, QPointF at)
{
    return context().canvas().circle(from, std::hypot(at.x() - from.x(), at.y() - from.y()));
}
