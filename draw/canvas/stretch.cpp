#include "stretch.h"

#include <vector>

namespace {

struct Span
{
    int begin;
    int end; // exclusive
};

// For each of `count` target positions, the source positions that map onto it.
std::vector<Span> spans(int sourceStart, int sourceLength, int count)
{
    std::vector<Span> result(size_t(qMax(0, count)));
    for (int i = 0; i < count; ++i) {
        const int begin = sourceStart + int(qint64(i) * sourceLength / count);
        int end = sourceStart + int(qint64(i + 1) * sourceLength / count);
        result[size_t(i)] = { begin, qMax(end, begin + 1) };
    }
    return result;
}

} // namespace

void stretchBlt(const QImage &source, const QRect &from, QImage &target, const QRect &to)
{
    Q_ASSERT(target.format() == QImage::Format_RGB32);
    if (from.width() <= 0 || from.height() <= 0 || to.width() <= 0 || to.height() <= 0)
        return;
    const QImage src = source.format() == QImage::Format_RGB32
        ? source
        : source.convertToFormat(QImage::Format_RGB32);
    const std::vector<Span> columns = spans(from.x(), from.width(), to.width());
    const std::vector<Span> rows = spans(from.y(), from.height(), to.height());
    const QRect clip = to.intersected(target.rect());

    for (int ty = clip.top(); ty <= clip.bottom(); ++ty) {
        const Span rowSpan = rows[size_t(ty - to.y())];
        QRgb *out = reinterpret_cast<QRgb *>(target.scanLine(ty));
        for (int tx = clip.left(); tx <= clip.right(); ++tx) {
            const Span colSpan = columns[size_t(tx - to.x())];
            QRgb value = 0xffffffff;
            bool any = false;
            for (int sy = qMax(rowSpan.begin, 0); sy < qMin(rowSpan.end, src.height()); ++sy) {
                const QRgb *in = reinterpret_cast<const QRgb *>(src.constScanLine(sy));
                for (int sx = qMax(colSpan.begin, 0); sx < qMin(colSpan.end, src.width()); ++sx) {
                    value &= in[sx];
                    any = true;
                }
            }
            if (any)
                out[tx] = value | 0xff000000;
        }
    }
}
