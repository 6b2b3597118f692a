#pragma once

#include <QSize>
#include <QString>

// The largest canvas side in pixels: beyond it the canvas and its undo tiles would need
// gigabytes. Size entries and opened pictures are held to it.
constexpr int kLargestCanvasSide = 20000;

// What the user is told when the memory for a canvas of `size` could not be had.
QString canvasTooLargeText(QSize size);
