#include "flood_fill.h"

#include <vector>

namespace {

constexpr QRgb kRgbMask = 0x00ffffff;

struct Span
{
    int left;
    int right; // inclusive
    int y;
};

} // namespace

QRect borderFill(QImage &image, QPoint seed, QRgb border, QRgb fill,
    const std::function<void(const QRect &)> &beforeRun)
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
    // themselves apart from unvisited ones: a separate mask records what is painted.
    std::vector<quint8> visited(size_t(width) * size_t(height), 0);
    int left = seed.x(), right = seed.x(), top = seed.y(), bottom = seed.y();
    std::vector<Span> stack;

    // Paints the whole run of non-border pixels of row y that holds x, and keeps it for its
    // neighbours. Every run is painted once, when it is first found, so none is queued twice.
    auto takeRun = [&](int x, int y) {
        QRgb *line = row(y);
        quint8 *done = visited.data() + size_t(y) * width;
        int x0 = x;
        while (x0 > 0 && (line[x0 - 1] & kRgbMask) != border)
            --x0;
        int x1 = x;
        while (x1 + 1 < width && (line[x1 + 1] & kRgbMask) != border)
            ++x1;
        if (beforeRun)
            beforeRun(QRect(QPoint(x0, y), QPoint(x1, y)));
        for (int i = x0; i <= x1; ++i) {
            line[i] = fill;
            done[i] = 1;
        }
        left = qMin(left, x0);
        right = qMax(right, x1);
        top = qMin(top, y);
        bottom = qMax(bottom, y);
        stack.push_back({ x0, x1, y });
        return x1;
    };

    takeRun(seed.x(), seed.y());
    while (!stack.empty()) {
        const Span span = stack.back();
        stack.pop_back();
        for (const int y : { span.y - 1, span.y + 1 }) {
            if (y < 0 || y >= height)
                continue;
            const QRgb *line = row(y);
            const quint8 *done = visited.data() + size_t(y) * width;
            for (int x = span.left; x <= span.right; ++x) {
                // A painted run is always whole, so a visited pixel ends nothing new.
                if ((line[x] & kRgbMask) != border && !done[x])
                    x = takeRun(x, y);
            }
        }
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}
