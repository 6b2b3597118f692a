#pragma once

class Surface;

// The edit menu's commands on the whole picture.

// The picture mirrored left to right, or top to bottom, in memory.
void flipLeftRight(Surface &canvas);
void flipTopBottom(Surface &canvas);

// The canvas's picture scaled to width × height at the top-left; the canvas keeps its size.
void scaleImage(Surface &canvas, double width, double height);
