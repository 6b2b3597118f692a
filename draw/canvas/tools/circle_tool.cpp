#include "circle_tool.h"

#include "canvas/tool_machine.h"

#include <cmath>

QRect CircleTool::draw(QPointF from, QPointF at)
{
    return m_machine.canvas().circle(from, std::hypot(at.x() - from.x(), at.y() - from.y()));
}
