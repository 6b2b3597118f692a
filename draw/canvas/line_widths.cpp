#include "line_widths.h"

const QStringList &lineWidthEntries()
{
    static const QStringList entries = [] {
        QStringList list;
        for (int width : { 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 16, 24, 32 })
            list << QStringLiteral("线宽 %1").arg(width);
        for (int n = 2; n <= 100; ++n)
            list << QString::number(n);
        return list;
    }();
    return entries;
}
