#include "view_commands.h"

namespace {

// Larger canvases than this would need gigabytes for the canvas and its undo snapshots.
constexpr double kLargestSide = 20000;

} // namespace

void ZoomView::prepare(const Surface &canvas)
{
    m_view.resize(canvas.size());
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

// The mirrored picture becomes the background picture itself, so nothing of the unflipped one
// can come back; no file is needed to turn the drawing into a picture.
void flipLeftRight(Surface &canvas)
{
    canvas.setPicture(canvas.image().mirrored(true, false));
}

void flipTopBottom(Surface &canvas)
{
    canvas.setPicture(canvas.image().mirrored(false, true));
}

void scaleImage(Surface &canvas, double width, double height)
{
    Surface scratch(canvas.size());
    scratch.setPicture(canvas.image());
    scratch.line(QPointF(0, 0), QPointF(scratch.width(), scratch.height()), Qt::white,
        Surface::LineForm::FilledBox);
    scratch.stretchCopy(canvas.image(), QRect(0, 0, canvas.width(), canvas.height()),
        QRect(0, 0, roundHalfEven(width), roundHalfEven(height)));
    canvas.removePicture();
    canvas.setPicture(scratch.image());
}

std::optional<SizeEntry> parseSizeEntry(const QString &height, const QString &width)
{
    bool heightOk = false, widthOk = false;
    const double h = height.trimmed().toDouble(&heightOk);
    const double w = width.trimmed().toDouble(&widthOk);
    if (!heightOk || !widthOk)
        return std::nullopt;
    if (roundHalfEven(h) < 1 || roundHalfEven(w) < 1 || h > kLargestSide || w > kLargestSide)
        return std::nullopt;
    return SizeEntry { h, w };
}
