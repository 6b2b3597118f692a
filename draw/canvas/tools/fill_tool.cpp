#include "fill_tool.h"

#include "canvas/tool_machine.h"

void FillTool::press(QPointF at, Qt::MouseButton)
{
    Surface &canvas = m_machine.canvas();
    // The seed lies one pixel right of and below the pointer, as the tool always did.
    canvas.floodFill(roundedPoint(at + QPointF(1, 1)), m_machine.lastColour(), canvas.drawColour());
}
