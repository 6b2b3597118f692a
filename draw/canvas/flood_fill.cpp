#include "flood_fill.h"

#include <vector>

namespace {

constexpr QRgb kRgbMask = 0x00ffffff;

} // namespace

QRect borderFill(QImage &image, QPoint seed, QRgb border, QRgb fill)
{
    Q_ASSERT(image.format() == QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    if (!image.rect().contains(seed))
        return {};
    border &= kRgbMask;
    fill = 0xff000000 | (fill & kRgbMask);

    auto row = [&](int y) { return reinterpret_cast<QRgb *>(image.scanLine(y)); };
    if ((row(seed.y())[seed.x()] & kRgbMask) == border)
        return {};

    // The fill colour may already occur inside the region, so painted pixels cannot tell
    // themselves apart from unvisited ones: a separate mask records the spans done.
    std::vector<quint8> visited(size_t(width) * size_t(height), 0);
    std::vector<QPoint> stack { seed };
    int left = seed.x(), right = seed.x(), top = seed.y(), bottom = seed.y();

    // Pushes one seed per unvisited run of non-border pixels of row y between x0 and x1.
    auto pushRuns = [&](int y, int x0, int x1) {
        const QRgb *line = row(y);
        const quint8 *done = visited.data() + size_t(y) * width;
        bool inRun = false;
        for (int x = x0; x <= x1; ++x) {
            const bool open = (line[x] & kRgbMask) != border && !done[x];
            if (open && !inRun)
                stack.push_back(QPoint(x, y));
            inRun = open;
        }
    };

    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        QRgb *line = row(p.y());
        quint8 *done = visited.data() + size_t(p.y()) * width;
        // A run of non-border pixels is always painted whole, so one visited pixel means the
        // whole run is done.
        if (done[p.x()] || (line[p.x()] & kRgbMask) == border)
            continue;
        int x0 = p.x();
        while (x0 > 0 && (line[x0 - 1] & kRgbMask) != border)
            --x0;
        int x1 = p.x();
        while (x1 + 1 < width && (line[x1 + 1] & kRgbMask) != border)
            ++x1;
        for (int x = x0; x <= x1; ++x) {
            line[x] = fill;
            done[x] = 1;
        }
        left = qMin(left, x0);
        right = qMax(right, x1);
        top = qMin(top, p.y());
        bottom = qMax(bottom, p.y());
        if (p.y() > 0)
            pushRuns(p.y() - 1, x0, x1);
        if (p.y() + 1 < height)
            pushRuns(p.y() + 1, x0, x1);
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}
