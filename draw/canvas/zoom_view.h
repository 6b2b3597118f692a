#pragma once

#include "surface.h"

#include <QImage>

// The zoom view that stands in the canvas's place while the zoom tool shows a magnified or
// reduced picture. Every factor starts again from the canvas's image.
class ZoomView
{
public:
    // The zoom tool was chosen: the view takes the canvas's size. False when the memory for
    // the view cannot be had.
    [[nodiscard]] bool prepare(const Surface &canvas);
    // The top-left 1/factor of the picture, magnified and clipped to the view.
    void enlarge(const Surface &canvas, double factor);
    // The whole picture at 1/factor in the view's top-left corner, on white.
    void shrink(const Surface &canvas, double factor);
    // The view becomes the canvas's picture; the canvas keeps its size.
    void apply(Surface &canvas);
    void discard();

    bool shown() const { return m_shown; }
    const QImage &image() const { return m_view.image(); }
    QSize size() const { return m_view.size(); }

private:
    Surface m_view;
    bool m_shown = false;
};
