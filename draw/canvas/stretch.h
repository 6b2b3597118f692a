#pragma once

#include <QImage>
#include <QRect>

// Stretch copy between two images in QImage::Format_RGB32: the part `from` of `source` is
// scaled to the rectangle `to` of `target` by nearest pixel. Where it shrinks, the source pixels
// that fall on one target pixel are combined with a bitwise AND, as black-on-white stretching
// does, so thin dark lines survive. Parts outside either image are skipped.
void stretchBlt(const QImage &source, const QRect &from, QImage &target, const QRect &to);
