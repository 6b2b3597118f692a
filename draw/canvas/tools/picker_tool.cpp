#include "picker_tool.h"

#include "canvas/surface.h"

PickerTool::PickerTool(ToolContext &context)
    : CanvasTool(context,
        { QStringLiteral("吸管"), QStringLiteral("在图片上选取一种颜色用以画图"),
            QStringLiteral("picker") })
{ }

void PickerTool::press(QPointF at, Qt::MouseButton button)
{
    const std::optional<QColor> colour = context().canvas().point(at);
    if (!colour)
        return;
    if (button == Qt::RightButton)
        context().setSecondaryColour(*colour);
    else if (button == Qt::LeftButton)
        context().setPrimaryColour(*colour);
}
