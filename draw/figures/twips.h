#pragma once

#include "canvas/shell_rules.h"

#include <QPoint>
#include <QtMath>

// A window place given in twips, in pixels at the screen's dots per inch.
inline QPoint twipsToPixels(int left, int top, double dotsPerInch)
{
    const double perPixel = twipsPerPixel(dotsPerInch);
    return QPoint(qRound(left / perPixel), qRound(top / perPixel));
}
