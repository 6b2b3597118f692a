#pragma once

#include <QPoint>
#include <QSize>

// Window places and sizes are kept in twips (1/1440 inch), as the window layout was written.

// Twips per pixel at the given dots per inch (15 at 96).
double twipsPerPixel(double dotsPerInch);
// A window place given in twips, in pixels at the screen's dots per inch.
QPoint twipsToPixels(int left, int top, double dotsPerInch);
// A size in pixels, in whole twips.
QSize pixelsToTwips(QSize pixels, double dotsPerInch);
