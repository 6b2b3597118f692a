#include "waveform_tool.h"

#include "canvas/surface.h"

WaveformTool::WaveformTool(ToolContext &context)
    : CanvasTool(
        context, { QStringLiteral("波形"), QStringLiteral("插入波形"), QStringLiteral("waveform") })
{ }

void WaveformTool::press(QPointF at, Qt::MouseButton)
{
    context().openWaveformWindow(at);
}
