#include "text_tool.h"

#include "canvas/surface.h"

TextTool::TextTool(ToolContext &context)
    : CanvasTool(
        context, { QStringLiteral("字符"), QStringLiteral("插入文本"), QStringLiteral("text") })
{ }

void TextTool::press(QPointF at, Qt::MouseButton)
{
    context().canvas().setCurrentPoint(at);
    context().openTextWindow();
}
