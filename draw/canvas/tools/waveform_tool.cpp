#include "waveform_tool.h"

#include "canvas/tool_machine.h"

void WaveformTool::press(QPointF at, Qt::MouseButton)
{
    emit m_machine.waveformRequested(at);
}
