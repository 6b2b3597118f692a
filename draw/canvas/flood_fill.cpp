#include "flood_fill.h"

#include <bit>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr QRgb kRgbMask = 0x00ffffff;

// One bit per pixel (or per tile): what the fill has painted. Its memory comes zeroed from
// the system, page by page as the fill reaches it, so a fill of a small region over a large
// picture pays for no full clear.
class BitRows
{
public:
    BitRows(int width, int height)
        : m_words((width + 63) / 64)
        , m_bits(static_cast<quint64 *>(std::calloc(size_t(m_words) * size_t(height), 8)))
    { }

    bool valid() const { return m_bits != nullptr; }
    bool test(int x, int y) const { return (row(y)[x >> 6] >> (x & 63)) & 1; }
    void set(int x, int y) { row(y)[x >> 6] |= quint64(1) << (x & 63); }
    // Sets x0 … x1 of row y.
    void setRange(int x0, int x1, int y)
    {
        quint64 *bits = row(y);
        const int first = x0 >> 6, last = x1 >> 6;
        const quint64 from = ~quint64(0) << (x0 & 63);
        const quint64 to = ~quint64(0) >> (63 - (x1 & 63));
        if (first == last) {
            bits[first] |= from & to;
            return;
        }
        bits[first] |= from;
        for (int i = first + 1; i < last; ++i)
            bits[i] = ~quint64(0);
        bits[last] |= to;
    }
    // The first x ≥ from (and ≤ limit + 1) of row y whose bit is clear.
    int nextClear(int from, int limit, int y) const
    {
        const quint64 *bits = row(y);
        int x = from;
        while (x <= limit) {
            const quint64 word = ~bits[x >> 6] >> (x & 63);
            if (word != 0)
                return qMin(limit + 1, x + std::countr_zero(word));
            x = (x | 63) + 1;
        }
        return limit + 1;
    }

private:
    quint64 *row(int y) const { return m_bits.get() + size_t(y) * size_t(m_words); }

    struct Free
    {
        void operator()(quint64 *bits) const { std::free(bits); }
    };
    int m_words;
    std::unique_ptr<quint64[], Free> m_bits;
};

// A run painted on row y (x0 … x1), found from the run on row y - dy that spanned
// parentLeft … parentRight; that row needs scanning again only beyond those.
struct Span
{
    int x0, x1, y, dy, parentLeft, parentRight;
};

class Filler
{
    static constexpr int kNear = 16;
    static constexpr int kChunk = 16;

public:
    Filler(QImage &image, QRgb border, QRgb fill, int tileSide,
        const std::function<void(const QRect &)> &beforeTile)
        : m_image(image)
        , m_bits(image.bits())
        , m_rowBytes(size_t(image.bytesPerLine()))
        , m_width(image.width())
        , m_height(image.height())
        , m_border(border & kRgbMask)
        , m_fill(0xff000000 | (fill & kRgbMask))
        , m_painted(m_width, m_height)
        , m_tileSide(beforeTile ? tileSide : 0)
        , m_tileShift(std::countr_zero(unsigned(qMax(1, m_tileSide))))
        , m_tiles(m_tileSide > 0 ? (m_width + m_tileSide - 1) / m_tileSide : 1,
              m_tileSide > 0 ? (m_height + m_tileSide - 1) / m_tileSide : 1)
        , m_beforeTile(beforeTile)
    { }

    bool ready() const { return m_painted.valid() && m_tiles.valid(); }

    QRect run(QPoint seed)
    {
        m_left = m_right = seed.x();
        m_top = m_bottom = seed.y();
        const int x1 = takeRun(seed.x(), seed.y());
        const int x0 = m_runStart;
        m_stack.push_back({ x0, x1, seed.y(), 1, x0, x1 });
        m_stack.push_back({ x0, x1, seed.y(), -1, x0, x1 });
        while (!m_stack.empty()) {
            const Span span = m_stack.back();
            m_stack.pop_back();
            // Onwards, the whole run; backwards, only where it reaches past its parent.
            scan(span.y + span.dy, span.x0, span.x1, span.dy, span);
            scan(span.y - span.dy, span.x0, span.parentLeft - 1, -span.dy, span);
            scan(span.y - span.dy, span.parentRight + 1, span.x1, -span.dy, span);
        }
        return QRect(QPoint(m_left, m_top), QPoint(m_right, m_bottom));
    }

private:
    QRgb *line(int y) const { return reinterpret_cast<QRgb *>(m_bits + size_t(y) * m_rowBytes); }
    bool isBorder(QRgb pixel) const { return (pixel & kRgbMask) == m_border; }

    // Finds the runs of row y that touch x0 … x1 (next to `parent`, on row y - dy) and paints
    // them.
    void scan(int y, int x0, int x1, int dy, const Span &parent)
    {
        if (y < 0 || y >= m_height || x0 > x1)
            return;
        const QRgb *pixels = line(y);
        for (int x = x0; x <= x1; ++x) {
            const QRgb pixel = pixels[x];
            if (isBorder(pixel))
                continue;
            // A painted pixel has the fill colour; one that had it before is not painted yet.
            if (pixel == m_fill && m_painted.test(x, y)) {
                // A painted run is always whole: skip it at once.
                x = m_painted.nextClear(x, x1, y) - 1;
                continue;
            }
            const int end = takeRun(x, y);
            m_stack.push_back({ m_runStart, end, y, dy, parent.x0, parent.x1 });
            x = end;
        }
    }

    // Paints the whole run of non-border pixels of row y that holds x; returns its last x and
    // keeps its first in m_runStart.
    int takeRun(int x, int y)
    {
        QRgb *pixels = line(y);
        return paintRun(pixels, runStart(pixels, x), runEnd(pixels, x), y);
    }

    // The first and last x of the run of non-border pixels that holds x. A pixel at a time
    // near x, where short runs (corridors) end; past that sixteen at a time, which the
    // compiler does with vector instructions, since long runs (open areas) go on.
    int runStart(const QRgb *pixels, int x) const
    {
        const int near = qMax(0, x - kNear);
        while (x > near && !isBorder(pixels[x - 1]))
            --x;
        if (x != near)
            return x;
        while (x >= kChunk && noBorder(pixels + x - kChunk))
            x -= kChunk;
        while (x > 0 && !isBorder(pixels[x - 1]))
            --x;
        return x;
    }
    int runEnd(const QRgb *pixels, int x) const
    {
        const int near = qMin(m_width - 1, x + kNear);
        while (x < near && !isBorder(pixels[x + 1]))
            ++x;
        if (x != near)
            return x;
        while (x + kChunk < m_width && noBorder(pixels + x + 1))
            x += kChunk;
        while (x + 1 < m_width && !isBorder(pixels[x + 1]))
            ++x;
        return x;
    }
    bool noBorder(const QRgb *chunk) const
    {
        QRgb borders = 0;
        for (int i = 0; i < kChunk; ++i)
            borders |= ((chunk[i] ^ m_border) & kRgbMask) == 0;
        return !borders;
    }

    int paintRun(QRgb *pixels, int x0, int x1, int y)
    {
        if (m_tileSide > 0)
            announceTiles(x0, x1, y);
        std::fill(pixels + x0, pixels + x1 + 1, m_fill);
        m_painted.setRange(x0, x1, y);
        m_left = qMin(m_left, x0);
        m_right = qMax(m_right, x1);
        m_top = qMin(m_top, y);
        m_bottom = qMax(m_bottom, y);
        m_runStart = x0;
        return x1;
    }

    void announceTiles(int x0, int x1, int y)
    {
        // Shifts, not divisions: the check runs for every run, millions in a maze.
        const int row = y >> m_tileShift;
        for (int column = x0 >> m_tileShift; column <= x1 >> m_tileShift; ++column) {
            if (m_tiles.test(column, row))
                continue;
            m_tiles.set(column, row);
            m_beforeTile(QRect(column * m_tileSide, row * m_tileSide, m_tileSide, m_tileSide)
                & m_image.rect());
        }
    }

    QImage &m_image;
    // Taken once: QImage::scanLine() checks for sharing on every call.
    uchar *const m_bits;
    const size_t m_rowBytes;
    const int m_width, m_height;
    const QRgb m_border, m_fill;
    BitRows m_painted;
    const int m_tileSide;
    const int m_tileShift;
    BitRows m_tiles; // one bit per tile announced
    const std::function<void(const QRect &)> &m_beforeTile;
    std::vector<Span> m_stack;
    int m_left = 0, m_right = 0, m_top = 0, m_bottom = 0;
    int m_runStart = 0;
};

} // namespace

QRect borderFill(QImage &image, QPoint seed, QRgb border, QRgb fill, int tileSide,
    const std::function<void(const QRect &)> &beforeTile)
{
    Q_ASSERT(image.format() == QImage::Format_RGB32);
    Q_ASSERT(tileSide == 0 || std::has_single_bit(unsigned(tileSide)));
    if (!image.rect().contains(seed))
        return {};
    const QRgb seedPixel = reinterpret_cast<const QRgb *>(image.constScanLine(seed.y()))[seed.x()];
    if (((seedPixel ^ border) & kRgbMask) == 0)
        return {};
    Filler filler(image, border, fill, tileSide, beforeTile);
    if (!filler.ready())
        return {};
    return filler.run(seed);
}
