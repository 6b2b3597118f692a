#include "text_tool.h"

#include "canvas/tool_machine.h"

void TextTool::press(QPointF at, Qt::MouseButton)
{
    m_machine.canvas().setCurrentPoint(at);
    emit m_machine.textRequested();
}
