#include "palette.h"

#include <QPainter>

namespace {

constexpr int kPaletteWidth = 36;
constexpr int kPaletteHeight = 227;
const QColor kPaletteFace(212, 208, 200);

} // namespace

const QList<QColor> &paletteColours()
{
    static const QList<QColor> colours {
        { 255, 255, 255 },
        { 0, 0, 0 },
        { 192, 192, 192 },
        { 128, 128, 128 },
        { 255, 0, 0 },
        { 128, 0, 0 },
        { 255, 255, 0 },
        { 128, 128, 0 },
        { 0, 255, 0 },
        { 0, 128, 0 },
        { 0, 255, 255 },
        { 0, 128, 128 },
        { 0, 0, 255 },
        { 0, 0, 128 },
        { 255, 0, 255 },
        { 128, 0, 128 },
        { 255, 255, 128 },
        { 128, 128, 64 },
        { 0, 255, 128 },
        { 0, 64, 64 },
        { 128, 255, 255 },
        { 0, 128, 255 },
        { 128, 128, 255 },
        { 0, 64, 128 },
        { 255, 0, 128 },
        { 128, 0, 255 },
        { 255, 128, 64 },
        { 128, 64, 0 },
    };
    return colours;
}

QRect paletteCell(int index)
{
    const int row = index / 2;
    const int left = index % 2 == 0 ? 3 : 21;
    return QRect(left, 3 + row * 16, 13, 12);
}

QImage paletteImage()
{
    QImage image(kPaletteWidth, kPaletteHeight, QImage::Format_RGB32);
    image.fill(kPaletteFace);
    QPainter painter(&image);
    const QList<QColor> &colours = paletteColours();
    for (int i = 0; i < colours.size(); ++i) {
        const QRect cell = paletteCell(i);
        // A sunken frame just outside the cell, so that a press on it picks the frame colour.
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(cell.left() - 1, cell.top() - 1, cell.right() + 1, cell.top() - 1);
        painter.drawLine(cell.left() - 1, cell.top() - 1, cell.left() - 1, cell.bottom() + 1);
        painter.setPen(Qt::white);
        painter.drawLine(cell.left() - 1, cell.bottom() + 1, cell.right() + 1, cell.bottom() + 1);
        painter.drawLine(cell.right() + 1, cell.top() - 1, cell.right() + 1, cell.bottom() + 1);
        painter.fillRect(cell, colours[i]);
    }
    return image;
}
