#include "undo_history.h"

#include <QPainter>

#include <cstring>

namespace {

constexpr int kTile = UndoHistory::kTileSide;

// Copies `part` (in canvas pixels) of a tile whose top-left corner lies at `origin` into the
// canvas; both are QImage::Format_RGB32.
void putBack(QImage &canvas, const QImage &tile, QPoint origin, const QRect &part)
{
    const size_t bytes = size_t(part.width()) * sizeof(QRgb);
    for (int y = part.top(); y <= part.bottom(); ++y)
        std::memcpy(canvas.scanLine(y) + part.left() * sizeof(QRgb),
            tile.constScanLine(y - origin.y()) + (part.left() - origin.x()) * sizeof(QRgb), bytes);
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
    while (count() > kCapacity) {
        m_bytes -= m_steps.front().bytes;
        m_steps.pop_front();
    }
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
    for (int row = part.top() / kTile; row <= part.bottom() / kTile; ++row) {
        for (int column = part.left() / kTile; column <= part.right() / kTile; ++column) {
            const int number = row * step.columns + column;
            if (step.tiles.count(number))
                continue;
            const QRect place = QRect(column * kTile, row * kTile, kTile, kTile) & canvas.rect();
            const QImage tile = canvas.copy(place).convertToFormat(QImage::Format_RGB32);
            step.bytes += tile.sizeInBytes();
            m_bytes += tile.sizeInBytes();
            step.tiles.emplace(number, tile);
        }
    }
    keepWithinBudget();
}

void UndoHistory::keepWithinBudget()
{
    while (m_bytes > m_budget && m_steps.size() > 1) {
        m_bytes -= m_steps.front().bytes;
        m_steps.pop_front();
    }
}

bool UndoHistory::undo(QImage &canvas)
{
    if (m_steps.empty())
        return false;
    const Step step = std::move(m_steps.back());
    m_steps.pop_back();
    m_bytes -= step.bytes;
    if (canvas.size() != step.size) {
        // Since the size changed, every tile was kept: the step's picture is whole.
        QImage resized(canvas.size(), QImage::Format_RGB32);
        resized.fill(Qt::white);
        resized.setDotsPerMeterX(canvas.dotsPerMeterX());
        resized.setDotsPerMeterY(canvas.dotsPerMeterY());
        canvas = resized;
    }
    for (const auto &[number, tile] : step.tiles) {
        const QPoint origin(number % step.columns * kTile, number / step.columns * kTile);
        const QRect part = QRect(origin, tile.size()) & canvas.rect();
        if (!part.isEmpty())
            putBack(canvas, tile, origin, part);
    }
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
    for (int row = part.top() / kTile; row <= part.bottom() / kTile; ++row) {
        for (int column = part.left() / kTile; column <= part.right() / kTile; ++column) {
            // A tile not kept was not written since the step began.
            const auto kept = step.tiles.find(row * step.columns + column);
            if (kept == step.tiles.end())
                continue;
            const QPoint origin(column * kTile, row * kTile);
            putBack(canvas, kept->second, origin, QRect(origin, kept->second.size()) & part);
        }
    }
}

void UndoHistory::clear()
{
    m_steps.clear();
    m_bytes = 0;
}
