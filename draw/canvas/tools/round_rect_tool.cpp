#include "round_rect_tool.h"

#include "canvas/tool_machine.h"

QRect RoundRectTool::draw(QPointF from, QPointF at)
{
    return m_machine.canvas().roundRect(roundedPoint(from), roundedPoint(at));
}
