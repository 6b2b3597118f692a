#include "side_panel.h"

namespace {

// The colour box stands this far right of the canvas; the swatches this far below its top,
// under the 227-pixel palette.
constexpr int kGap = 10;
constexpr int kSwatchFrameTop = 240;
// The primary swatch sits inside the swatch frame, over its top-left quarter.
constexpr int kPrimaryInset = 8;

} // namespace

SidePanel sidePanelFor(const QRect &canvas)
{
    const int right = canvas.left() + canvas.width();
    return { QPoint(right + kGap, canvas.top()),
        QPoint(right + kGap, canvas.top() + kSwatchFrameTop),
        QPoint(right + kGap + kPrimaryInset, canvas.top() + kSwatchFrameTop + kPrimaryInset),
        right + kGap };
}

QSize maximisedCanvasSize(QSize windowTwips)
{
    // 20 twips a pixel as the rule was written for; the canvas is wider than the window by the
    // side panel's room and shorter by the menu, toolbars and status bar.
    return QSize(windowTwips.width() / 20 + 120, windowTwips.height() / 20 - 50);
}
