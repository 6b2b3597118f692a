#include "request_tools.h"

#include "canvas/tool_machine.h"

void TextTool::press(QPointF at, Qt::MouseButton)
{
    m_machine.canvas().setCurrentPoint(at);
    emit m_machine.textRequested();
}

void WaveformTool::press(QPointF at, Qt::MouseButton)
{
    emit m_machine.waveformRequested(at);
}

void MoveTool::press(QPointF at, Qt::MouseButton)
{
    m_dragging = true;
    m_start = at;
}

void MoveTool::move(QPointF at, bool held)
{
    if (held && m_dragging)
        emit m_machine.canvasMoveRequested(at - m_start);
}

void MoveTool::release(QPointF)
{
    emit m_machine.cursorChanged(Qt::ArrowCursor);
    m_dragging = false;
}
