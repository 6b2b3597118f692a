#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the colour box and the zoom panel sit beside the canvas (window pixels). The left
// column follows every change of the canvas; the tops follow only a move of the canvas or a
// maximised window.
struct SidePanel
{
    QPoint palette; // Picture2
    QPoint swatchFrame; // Picture3
    QPoint primarySwatch; // Picture5
    int zoomPanelLeft; // Frame1; its top stays
};
SidePanel sidePanelFor(const QRect &canvas);

// The canvas size of a maximised window whose outer size is given in twips.
QSize maximisedCanvasSize(QSize windowTwips);
