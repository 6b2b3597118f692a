#include "zoom_view.h"

bool ZoomView::prepare(const Surface &canvas)
{
    return m_view.resize(canvas.size());
}

void ZoomView::enlarge(const Surface &canvas, double factor)
{
    m_view.setPicture(canvas.image());
    m_shown = true;
    const int w = m_view.width(), h = m_view.height();
    m_view.stretchCopy(m_view.image(), QRect(0, 0, w, h),
        QRect(0, 0, roundHalfEven(w * factor), roundHalfEven(h * factor)));
}

void ZoomView::shrink(const Surface &canvas, double factor)
{
    m_view.setPicture(canvas.image());
    m_shown = true;
    const int w = m_view.width(), h = m_view.height();
    m_view.removePicture();
    m_view.stretchCopy(canvas.image(), QRect(0, 0, canvas.width(), canvas.height()),
        QRect(0, 0, roundHalfEven(w / factor), roundHalfEven(h / factor)));
}

void ZoomView::apply(Surface &canvas)
{
    canvas.setPicture(m_view.image());
    m_shown = false;
}

void ZoomView::discard()
{
    m_view.clear();
    m_shown = false;
}
