#include "undo_history.h"

#include <QPainter>
#include <cstring>

namespace {

constexpr int kTile = 64;

QImage asRgb32(const QImage &image)
{
    return image.format() == QImage::Format_RGB32 ? image
                                                  : image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

void UndoHistory::push(const QImage &image, const std::optional<QRect> &changed)
{
    const QImage snapshot = asRgb32(image);
    if (!m_newest.isNull())
        m_older.push_back(difference(m_newest, snapshot, changed));
    m_newest = snapshot;
    while (count() > kCapacity)
        m_older.pop_front();
}

std::optional<QImage> UndoHistory::pop()
{
    if (m_newest.isNull())
        return std::nullopt;
    QImage result = m_newest;
    if (m_older.empty()) {
        m_newest = QImage();
    } else {
        m_newest = apply(m_newest, m_older.back());
        m_older.pop_back();
    }
    return result;
}

void UndoHistory::clear()
{
    m_older.clear();
    m_newest = QImage();
}

qsizetype UndoHistory::deltaBytes() const
{
    qsizetype bytes = 0;
    for (const Delta &delta : m_older)
        for (const Tile &tile : delta.tiles)
            bytes += tile.pixels.sizeInBytes();
    return bytes;
}

UndoHistory::Delta UndoHistory::difference(
    const QImage &older, const QImage &newer, const std::optional<QRect> &changed)
{
    if (older.size() != newer.size())
        return { older.size(), { { QPoint(0, 0), older } } };
    Delta delta { older.size(), {} };
    // Pixels shared with the newer snapshot cannot differ.
    if (older.constBits() == newer.constBits())
        return delta;
    const QRect area = changed ? *changed & older.rect() : older.rect();
    if (area.isEmpty())
        return delta;
    const int firstX = area.left() / kTile * kTile, firstY = area.top() / kTile * kTile;
    for (int ty = firstY; ty <= area.bottom(); ty += kTile) {
        const int rows = qMin(kTile, older.height() - ty);
        for (int tx = firstX; tx <= area.right(); tx += kTile) {
            const int columns = qMin(kTile, older.width() - tx);
            const size_t bytes = size_t(columns) * sizeof(QRgb);
            bool same = true;
            for (int y = ty; y < ty + rows && same; ++y) {
                const uchar *a = older.constScanLine(y) + tx * sizeof(QRgb);
                const uchar *b = newer.constScanLine(y) + tx * sizeof(QRgb);
                same = std::memcmp(a, b, bytes) == 0;
            }
            if (!same)
                delta.tiles.append({ QPoint(tx, ty), older.copy(tx, ty, columns, rows) });
        }
    }
    return delta;
}

QImage UndoHistory::apply(const QImage &newer, const Delta &delta)
{
    if (delta.size != newer.size())
        return delta.tiles.front().pixels;
    if (delta.tiles.isEmpty())
        return newer;
    QImage older = newer.copy();
    for (const Tile &tile : delta.tiles) {
        const size_t bytes = size_t(tile.pixels.width()) * sizeof(QRgb);
        for (int y = 0; y < tile.pixels.height(); ++y)
            std::memcpy(older.scanLine(tile.at.y() + y) + tile.at.x() * sizeof(QRgb),
                tile.pixels.constScanLine(y), bytes);
    }
    return older;
}
