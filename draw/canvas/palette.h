#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>

// The 28 palette colours, row by row, left cell first.
const QList<QColor> &paletteColours();
// The palette picture, 36 × 227: cells 13 × 12 at x 3 and 21 from y 3 every 16 pixels, on the
// grey of the window face.
QImage paletteImage();
// The cell rectangle of palette colour `index` (0–27) in the palette picture.
QRect paletteCell(int index);
