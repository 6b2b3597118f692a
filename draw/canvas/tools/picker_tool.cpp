#include "picker_tool.h"

#include "canvas/tool_machine.h"

void PickerTool::press(QPointF at, Qt::MouseButton button)
{
    const std::optional<QColor> colour = m_machine.canvas().point(at);
    if (!colour)
        return;
    if (button == Qt::RightButton)
        m_machine.setSecondaryColour(*colour);
    else if (button == Qt::LeftButton)
        m_machine.setPrimaryColour(*colour);
}
