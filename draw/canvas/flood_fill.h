#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <functional>

// Border fill over an image in QImage::Format_RGB32: paints `fill` over every pixel that is
// 4-connected to `seed` without crossing a pixel of the `border` colour (alpha ignored), the way
// a border flood fill with a solid brush does. Nothing happens when the seed is outside or has
// the border colour. Returns the bounding rectangle of the painted pixels. `beforeRun`, when
// given, hears of every run of pixels (one row high) just before it is painted.
QRect borderFill(QImage &image, QPoint seed, QRgb border, QRgb fill,
    const std::function<void(const QRect &)> &beforeRun = {});
