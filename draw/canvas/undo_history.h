#pragma once

#include <QImage>
#include <QRect>

#include <deque>
#include <unordered_map>

// The canvas's undo steps. A step begins at every press; from then on, before the canvas
// writes a rectangle, the 64 × 64 tiles of that rectangle not yet kept for the step are copied
// here (copy on write). Undoing a step puts back only those tiles, so strokes and undos cost
// what they touch, not the size of the canvas.
//
// The newest 101 steps are kept. A memory budget (256 MiB unless set) drops the oldest steps
// beyond it, never the newest, so the last press can always be undone.
class UndoHistory
{
public:
    static constexpr int kCapacity = 101;
    static constexpr int kTileSide = 64;
    static constexpr qsizetype kDefaultBudget = qsizetype(256) * 1024 * 1024;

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
    // Bytes of pixels the kept tiles hold.
    qsizetype bytes() const { return m_bytes; }

private:
    struct Step
    {
        QSize size;
        int columns = 0;
        int rows = 0;
        // Tile number (row × columns + column) to its pixels at the step's start.
        std::unordered_map<int, QImage> tiles;
        qsizetype bytes = 0;
    };

    void keepWithinBudget();

    std::deque<Step> m_steps; // oldest first
    qsizetype m_bytes = 0;
    qsizetype m_budget = kDefaultBudget;
};
