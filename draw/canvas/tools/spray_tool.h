#pragma once

#include "canvas_tool.h"

#include <QRandomGenerator>
#include <QTimer>

// The spray: while pressed, a timer scatters bursts of one-pixel dots around the pointer.
class SprayTool final : public CanvasTool
{
public:
    explicit SprayTool(ToolContext &context);

    void press(QPointF at, Qt::MouseButton button) override;
    void move(QPointF at, bool held) override;
    void release(QPointF at) override;

    // One burst; the timer calls it while a press is held.
    void tick();
    bool spraying() const { return m_timer.isActive(); }
    void setRandomSeed(quint32 seed) { m_random.seed(seed); }

private:
    // Restarts the timer with the burst centred at `at`.
    void aim(QPointF at);

    QTimer m_timer;
    QRandomGenerator m_random { QRandomGenerator::securelySeeded() };
    QPointF m_centre;
    bool m_spraying = false;
};
