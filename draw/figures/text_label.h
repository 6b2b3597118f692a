#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class Surface;

// The font of the text box after the font dialog: the picked name, bold, italic, underline and
// size; everything else (strike-through among it) stays as it was.
QFont withPickedFont(QFont current, const QFont &picked);

// Prints a label onto the canvas at its current point with a transparent background. The
// canvas takes the font's name, bold, italic, underline and size and the colour, and keeps
// them for later texts. An empty text prints nothing.
void printLabel(Surface &canvas, const QString &text, const QFont &font, const QColor &colour);
