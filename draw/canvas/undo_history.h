#pragma once

#include "tile_pool.h"

#include <QImage>
#include <QRect>

#include <deque>
#include <vector>

// The canvas's undo steps. A step begins at every press; from then on, before the canvas
// writes a rectangle, the 64 × 64 tiles of that rectangle not yet kept for the step are copied
// here (copy on write), into slots of one pool; a tile of one colour is kept as its colour.
// Undoing a step puts back only those tiles, so
// strokes and undos cost what they touch, not the size of the canvas.
//
// The newest 101 steps are kept. A memory budget (256 MiB unless set) drops the oldest steps
// beyond it, never the newest, so the last press can always be undone.
class UndoHistory
{
public:
    static constexpr int kCapacity = 101;
    static constexpr int kTileSide = 64;
    static constexpr qsizetype kDefaultBudget = qsizetype(256) * 1024 * 1024;

    UndoHistory() = default;
    UndoHistory(const UndoHistory &) = delete;
    UndoHistory &operator=(const UndoHistory &) = delete;

    void setBudget(qsizetype bytes);
    qsizetype budget() const { return m_budget; }

    // A new step: what the canvas of this size holds now is what undoing it brings back.
    void beginStep(QSize canvasSize);
    // Before the canvas writes `area`: keeps the tiles of it not yet kept for the newest step.
    // A canvas of another size than the step began with has been kept whole already.
    void save(const QImage &canvas, const QRect &area);
    // Puts the newest step's tiles back into the canvas and forgets the step; false when there
    // is none. A canvas that changed size since keeps its new size, with the picture of the
    // step's start at its top-left corner on white.
    bool undo(QImage &canvas);
    // The pixels of `area` as they were when the newest step began.
    void restoreStepStart(QImage &canvas, const QRect &area) const;
    void clear();

    int count() const { return int(m_steps.size()); }
    // Bytes the kept tiles count against the budget: a whole tile each, also at the canvas's
    // edges and for a tile of one colour, which is kept as that colour alone.
    qsizetype bytes() const { return m_bytes; }

    // One kept tile of a step.
    struct Tile
    {
        int number; // row × columns + column
        // kTileSide rows of kTileSide pixels at the step's start; null for a tile that was all
        // `colour` (a blank background), which needs no copy.
        uchar *pixels;
        QRgb colour;
    };

private:
    struct Step
    {
        QSize size;
        int columns = 0;
        int rows = 0;
        // One bit per tile number: kept already. Sized on the step's first write.
        std::vector<quint64> kept;
        std::vector<Tile> tiles;
        qsizetype bytes = 0;
    };

    void keepWithinBudget();
    // Forgets the oldest step, its slots back in the pool.
    void dropOldest();
    void release(Step &step);

    // Before the steps, so that it outlives them.
    TilePool m_pool { size_t(kTileSide) * kTileSide * sizeof(QRgb) };
    std::deque<Step> m_steps; // oldest first
    qsizetype m_bytes = 0;
    qsizetype m_budget = kDefaultBudget;
};
