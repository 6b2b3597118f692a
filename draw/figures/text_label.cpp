#include "text_label.h"

#include "canvas/surface.h"

namespace {

void takeAttributes(QFont &font, const QFont &from)
{
    font.setFamilies(from.families().isEmpty() ? QStringList { from.family() } : from.families());
    font.setBold(from.bold());
    font.setItalic(from.italic());
    font.setUnderline(from.underline());
    if (from.pointSizeF() > 0)
        font.setPointSizeF(from.pointSizeF());
    else if (from.pixelSize() > 0)
        font.setPixelSize(from.pixelSize());
}

} // namespace

QFont withPickedFont(QFont current, const QFont &picked)
{
    takeAttributes(current, picked);
    return current;
}

void printLabel(Surface &canvas, const QString &text, const QFont &font, const QColor &colour)
{
    QFont canvasFont = canvas.font();
    takeAttributes(canvasFont, font);
    canvas.setFont(canvasFont);
    canvas.setDrawColour(colour);
    canvas.printText(text);
}
