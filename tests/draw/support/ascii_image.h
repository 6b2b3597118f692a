#pragma once

#include <QImage>
#include <QMap>
#include <QStringList>

// Small pictures written as characters, one string per row, for pixel-exact fixtures:
// '.' white, '#' black, 'r' red, 'g' green, 'b' blue, 'y' yellow; any other colour reads as '?'.
QImage imageFromAscii(const QStringList &rows);
// The rows of a picture written one row per line in a raw string, so that it reads as the
// picture and the formatter leaves it alone:
//     art(R"(
//         ##..
//         .rr.
//     )")
// Blank lines and the indentation are dropped.
QStringList art(const char *rows);
QStringList asciiFromImage(const QImage &image);
// The part `area` of an image as characters.
QStringList asciiFromImage(const QImage &image, const QRect &area);
// Number of pixels of an image that have the given colour.
int countPixels(const QImage &image, QRgb colour);
