#pragma once

#include <QImage>
#include <QMap>
#include <QStringList>

// Small pictures written as characters, one string per row, for pixel-exact fixtures:
// '.' white, '#' black, 'r' red, 'g' green, 'b' blue, 'y' yellow; any other colour reads as '?'.
QImage imageFromAscii(const QStringList &rows);
QStringList asciiFromImage(const QImage &image);
// The part `area` of an image as characters.
QStringList asciiFromImage(const QImage &image, const QRect &area);
// Number of pixels of an image that have the given colour.
int countPixels(const QImage &image, QRgb colour);
