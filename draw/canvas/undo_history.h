#pragma once

#include <QImage>
#include <QList>
#include <deque>
#include <optional>

// The newest snapshots of the canvas, one per press, for undo. When a push would exceed the
// capacity, the oldest snapshot is dropped, so the newest 101 steps always survive.
//
// Only the newest snapshot is kept whole (it shares its pixels with the canvas until the canvas
// changes); each older one is kept as the 64 × 64 tiles in which it differs from the next newer
// snapshot, so a history of small strokes on a large canvas costs little memory.
class UndoHistory
{
public:
    static constexpr int kCapacity = 101;

    // `changed`, when given, holds every pixel in which the image differs from the newest
    // snapshot held; only there are the two compared, so a press on a large canvas after a
    // small stroke does not read the whole picture.
    void push(const QImage &image, const std::optional<QRect> &changed = std::nullopt);
    // The newest snapshot, removed from the history; nothing when the history is empty.
    std::optional<QImage> pop();
    void clear();
    int count() const { return m_newest.isNull() ? 0 : int(m_older.size()) + 1; }
    // Bytes of pixel data held by the older snapshots' tiles (the newest is shared).
    qsizetype deltaBytes() const;

private:
    struct Tile
    {
        QPoint at;
        QImage pixels;
    };
    // An older snapshot as the changes that turn the next newer snapshot back into it; a
    // snapshot of another size is kept whole as a single tile.
    struct Delta
    {
        QSize size;
        QList<Tile> tiles;
    };

    static Delta difference(
        const QImage &older, const QImage &newer, const std::optional<QRect> &changed);
    static QImage apply(const QImage &newer, const Delta &delta);

    std::deque<Delta> m_older; // oldest first
    QImage m_newest;
};
