#pragma once

// The largest canvas side in pixels: beyond it the canvas and its undo tiles would need
// gigabytes. Size entries and opened pictures are held to it.
constexpr int kLargestCanvasSide = 20000;
