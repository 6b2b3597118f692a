#include "twips.h"

#include <QtGlobal>

double twipsPerPixel(double dotsPerInch)
{
    return 1440.0 / dotsPerInch;
}

QPoint twipsToPixels(int left, int top, double dotsPerInch)
{
    const double perPixel = twipsPerPixel(dotsPerInch);
    return QPoint(qRound(left / perPixel), qRound(top / perPixel));
}

QSize pixelsToTwips(QSize pixels, double dotsPerInch)
{
    const double perPixel = twipsPerPixel(dotsPerInch);
    return QSize(qRound(pixels.width() * perPixel), qRound(pixels.height() * perPixel));
}
