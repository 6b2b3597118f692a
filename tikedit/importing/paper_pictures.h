#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// The pictures that sit in one place of a question as one JPEG, stored like a captured
// picture: several stand one below the other, on white. Empty when pictures is empty, or when the
// stacked picture cannot be allocated.
QByteArray stackedJpeg(const QList<QImage> &pictures);
