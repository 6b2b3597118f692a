#include "tool_codes.h"

const QList<ToolButton> &toolButtons()
{
    static const QList<ToolButton> buttons {
        { Tool::Pen, QStringLiteral("画笔"), QStringLiteral("画笔"), QStringLiteral("pen") },
        { Tool::Eraser, QStringLiteral("橡皮"), QStringLiteral("擦除"), QStringLiteral("eraser") },
        { Tool::Fill, QStringLiteral("填充封闭区域"), QStringLiteral("填充区域"),
            QStringLiteral("fill") },
        { Tool::Line, QStringLiteral("直线"), QStringLiteral("绘制直线"), QStringLiteral("line") },
        { Tool::Rectangle, QStringLiteral("矩形"), QStringLiteral("绘制矩形"),
            QStringLiteral("rectangle") },
        { Tool::Circle, QStringLiteral("圆/椭圆"), QStringLiteral("绘制圆形"),
            QStringLiteral("circle") },
        { Tool::Text, QStringLiteral("字符"), QStringLiteral("插入文本"), QStringLiteral("text") },
        { Tool::Waveform, QStringLiteral("波形"), QStringLiteral("插入波形"),
            QStringLiteral("waveform") },
        { Tool::Zoom, QStringLiteral("放大镜"), QStringLiteral("放缩图片"),
            QStringLiteral("zoom") },
        { Tool::Selection, QStringLiteral("选区"), QStringLiteral("选择剪切、粘贴的区域"),
            QStringLiteral("selection") },
        { Tool::Spray, QStringLiteral("喷枪"), QStringLiteral("喷枪"), QStringLiteral("spray") },
        { Tool::RoundRect, QStringLiteral("圆角矩形"), QStringLiteral("绘制圆角矩形"),
            QStringLiteral("round_rectangle") },
        { Tool::Picker, QStringLiteral("吸管"), QStringLiteral("在图片上选取一种颜色用以画图"),
            QStringLiteral("picker") },
        { Tool::Polygon, QStringLiteral("多边形"), QStringLiteral("绘制多边形，双击结束绘制"),
            QStringLiteral("polygon") },
    };
    return buttons;
}

QString toolStatusText(Tool tool)
{
    if (tool == Tool::Stamp)
        return QStringLiteral("在图片上插入元器件");
    for (const ToolButton &button : toolButtons())
        if (button.tool == tool)
            return button.statusText;
    return {};
}
