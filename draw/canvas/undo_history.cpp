#include "undo_history.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr int kTile = UndoHistory::kTileSide;
constexpr size_t kTileRowBytes = kTile * sizeof(QRgb);
constexpr qsizetype kTileBytes = qsizetype(kTile) * kTileRowBytes;

QPoint originOf(int number, int columns)
{
    return QPoint(number % columns * kTile, number / columns * kTile);
}

// Copies `part` (in canvas pixels) of a tile whose top-left corner lies at `origin` into the
// canvas, QImage::Format_RGB32.
void putBack(QImage &canvas, const uchar *tile, QPoint origin, const QRect &part)
{
    const size_t bytes = size_t(part.width()) * sizeof(QRgb);
    for (int y = part.top(); y <= part.bottom(); ++y)
        std::memcpy(canvas.scanLine(y) + part.left() * sizeof(QRgb),
            tile + (y - origin.y()) * kTileRowBytes + (part.left() - origin.x()) * sizeof(QRgb),
            bytes);
}

// The colour of `place` when all its pixels have it.
std::optional<QRgb> oneColour(const QImage &canvas, const QRect &place)
{
    const QRgb first
        = reinterpret_cast<const QRgb *>(canvas.constScanLine(place.top()))[place.left()];
    for (int y = place.top(); y <= place.bottom(); ++y) {
        const auto *pixels = reinterpret_cast<const QRgb *>(canvas.constScanLine(y)) + place.left();
        // A whole row at a time, which the compiler turns into vector instructions.
        QRgb differs = 0;
        for (int x = 0; x < place.width(); ++x)
            differs |= pixels[x] ^ first;
        if (differs)
            return std::nullopt;
    }
    return first;
}

// Paints `part` of the canvas in a kept tile's colour.
void putBack(QImage &canvas, QRgb colour, const QRect &part)
{
    for (int y = part.top(); y <= part.bottom(); ++y) {
        auto *pixels = reinterpret_cast<QRgb *>(canvas.scanLine(y)) + part.left();
        std::fill(pixels, pixels + part.width(), colour);
    }
}

void putBack(QImage &canvas, const UndoHistory::Tile &tile, QPoint origin, const QRect &part)
{
    if (tile.pixels)
        putBack(canvas, static_cast<const uchar *>(tile.pixels), origin, part);
    else
        putBack(canvas, tile.colour, part);
}

void keep(uchar *tile, const QImage &canvas, const QRect &place)
{
    const size_t bytes = size_t(place.width()) * sizeof(QRgb);
    for (int y = place.top(); y <= place.bottom(); ++y)
        std::memcpy(tile + (y - place.top()) * kTileRowBytes,
            canvas.constScanLine(y) + place.left() * sizeof(QRgb), bytes);
}

} // namespace

void UndoHistory::setBudget(qsizetype bytes)
{
    m_budget = bytes;
    keepWithinBudget();
}

void UndoHistory::beginStep(QSize canvasSize)
{
    Step step;
    step.size = canvasSize;
    step.columns = (canvasSize.width() + kTile - 1) / kTile;
    step.rows = (canvasSize.height() + kTile - 1) / kTile;
    m_steps.push_back(std::move(step));
    while (count() > kCapacity)
        dropOldest();
}

void UndoHistory::save(const QImage &canvas, const QRect &area)
{
    if (m_steps.empty())
        return;
    Step &step = m_steps.back();
    if (canvas.size() != step.size)
        return;
    const QRect part = area & canvas.rect();
    if (part.isEmpty())
        return;
    Q_ASSERT(canvas.format() == QImage::Format_RGB32);
    if (step.kept.empty())
        step.kept.assign((size_t(step.columns) * step.rows + 63) / 64, 0);
    bool grew = false;
    for (int row = part.top() / kTile; row <= part.bottom() / kTile; ++row) {
        for (int column = part.left() / kTile; column <= part.right() / kTile; ++column) {
            const int number = row * step.columns + column;
            quint64 &word = step.kept[size_t(number) / 64];
            const quint64 bit = quint64(1) << (number % 64);
            if (word & bit)
                continue;
            const QRect place = QRect(column * kTile, row * kTile, kTile, kTile) & canvas.rect();
            if (const auto colour = oneColour(canvas, place)) {
                step.tiles.push_back({ number, nullptr, *colour });
            } else {
                uchar *tile = m_pool.take();
                if (!tile)
                    continue; // no memory: this tile cannot come back, the drawing goes on
                keep(tile, canvas, place);
                step.tiles.push_back({ number, tile, 0 });
            }
            word |= bit;
            step.bytes += kTileBytes;
            m_bytes += kTileBytes;
            grew = true;
        }
    }
    if (grew)
        keepWithinBudget();
}

void UndoHistory::release(Step &step)
{
    for (const Tile &tile : step.tiles)
        if (tile.pixels)
            m_pool.giveBack(tile.pixels);
    m_bytes -= step.bytes;
    step.tiles.clear();
    step.bytes = 0;
}

void UndoHistory::dropOldest()
{
    release(m_steps.front());
    m_steps.pop_front();
}

void UndoHistory::keepWithinBudget()
{
    while (m_bytes > m_budget && m_steps.size() > 1)
        dropOldest();
}

bool UndoHistory::undo(QImage &canvas)
{
    if (m_steps.empty())
        return false;
    Step step = std::move(m_steps.back());
    m_steps.pop_back();
    if (canvas.size() != step.size) {
        // Since the size changed, every tile was kept: the step's picture is whole.
        QImage resized(canvas.size(), QImage::Format_RGB32);
        resized.fill(Qt::white);
        resized.setDotsPerMeterX(canvas.dotsPerMeterX());
        resized.setDotsPerMeterY(canvas.dotsPerMeterY());
        canvas = resized;
    }
    const QRect stepRect(QPoint(0, 0), step.size);
    for (const Tile &tile : step.tiles) {
        const QPoint origin = originOf(tile.number, step.columns);
        const QRect part = QRect(origin, QSize(kTile, kTile)) & stepRect & canvas.rect();
        if (!part.isEmpty())
            putBack(canvas, tile, origin, part);
    }
    release(step);
    return true;
}

void UndoHistory::restoreStepStart(QImage &canvas, const QRect &area) const
{
    if (m_steps.empty())
        return;
    const Step &step = m_steps.back();
    const QRect part = area & canvas.rect();
    if (canvas.size() != step.size || part.isEmpty())
        return;
    // A tile not kept was not written since the step began.
    for (const Tile &tile : step.tiles) {
        const QPoint origin = originOf(tile.number, step.columns);
        const QRect overlap = QRect(origin, QSize(kTile, kTile)) & part;
        if (!overlap.isEmpty())
            putBack(canvas, tile, origin, overlap);
    }
}

void UndoHistory::clear()
{
    while (!m_steps.empty())
        dropOldest();
    // An emptied history (a new picture) gives its memory back.
    m_pool.releaseAll();
}
