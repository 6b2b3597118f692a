#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <functional>

// Border fill over an image in QImage::Format_RGB32: paints `fill` over every pixel that is
// 4-connected to `seed` without crossing a pixel of the `border` colour (alpha ignored), the way
// a border flood fill with a solid brush does. Nothing happens when the seed is outside or has
// the border colour. Returns the bounding rectangle of the painted pixels.
//
// `beforeTile`, when given, hears once of every square of the grid of `tileSide` pixels (a
// power of two; from
// the image's top-left corner; clipped to the image) just before the fill first paints in it,
// so an undo history can keep it.
QRect borderFill(QImage &image, QPoint seed, QRgb border, QRgb fill, int tileSide = 0,
    const std::function<void(const QRect &)> &beforeTile = {});
