#include "canvas_size.h"

QString canvasTooLargeText(QSize size)
{
    return QStringLiteral("画布无法改为 %1 × %2 像素：内存不足。画上的内容保持不变；"
                          "请关闭其他程序或选一个小一些的尺寸。")
        .arg(size.width())
        .arg(size.height());
}
