#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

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
// Twips per pixel at the given dots per inch (15 at 96).
double twipsPerPixel(double dotsPerInch);
// A window place given in twips, in pixels at the screen's dots per inch.
QPoint twipsToPixels(int left, int top, double dotsPerInch);
// A size in pixels, in whole twips.
QSize pixelsToTwips(QSize pixels, double dotsPerInch);

// The 112 entries of the line-width list; the pen width of position p is p + 1.
const QStringList &lineWidthEntries();

// The 28 palette colours, row by row, left cell first.
const QList<QColor> &paletteColours();
// The palette picture, 36 × 227: cells 13 × 12 at x 3 and 21 from y 3 every 16 pixels, on the
// grey of the window face.
QImage paletteImage();
// The cell rectangle of palette colour `index` (0–27) in the palette picture.
QRect paletteCell(int index);
