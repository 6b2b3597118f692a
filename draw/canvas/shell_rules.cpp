#include "shell_rules.h"

#include <QPainter>

namespace {

constexpr int kPaletteWidth = 36;
constexpr int kPaletteHeight = 227;
const QColor kPaletteFace(212, 208, 200);

} // namespace

SidePanel sidePanelFor(const QRect &canvas)
{
    const int right = canvas.left() + canvas.width();
    return { QPoint(right + 10, canvas.top()), QPoint(right + 10, canvas.top() + 240),
        QPoint(right + 18, canvas.top() + 248), right + 10 };
}

QSize maximisedCanvasSize(QSize windowTwips)
{
    return QSize(windowTwips.width() / 20 + 120, windowTwips.height() / 20 - 50);
}

double twipsPerPixel(double dotsPerInch)
{
    return 1440.0 / dotsPerInch;
}

QPoint twipsToPixels(int left, int top, double dotsPerInch)
{
    const double perPixel = twipsPerPixel(dotsPerInch);
    return QPoint(qRound(left / perPixel), qRound(top / perPixel));
}

QSize pixelsToTwips(QSize pixels, double dotsPerInch)
{
    const double perPixel = twipsPerPixel(dotsPerInch);
    return QSize(qRound(pixels.width() * perPixel), qRound(pixels.height() * perPixel));
}

const QStringList &lineWidthEntries()
{
    static const QStringList entries = [] {
        QStringList list;
        for (int width : { 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 16, 24, 32 })
            list << QStringLiteral("线宽 %1").arg(width);
        for (int n = 2; n <= 100; ++n)
            list << QString::number(n);
        return list;
    }();
    return entries;
}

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
