#pragma once

#include "canvas_tool.h"

#include <QRectF>

// The eraser: while pressed, a square of ten pixels per line-width position follows the
// pointer and paints white where it passes.
class EraserTool final : public CanvasTool
{
public:
    explicit EraserTool(ToolContext &context);

    void press(QPointF at, Qt::MouseButton button) override;
    void move(QPointF at, bool held) override;
    void release(QPointF at) override;
    // The square in black dots on white, so that it shows on dark pictures too.
    void paintOverlay(QPainter &painter) const override;

    bool squareVisible() const { return m_visible; }
    QRectF square() const { return m_square; }

private:
    bool m_erasing = false;
    bool m_visible = false;
    QRectF m_square;
};
