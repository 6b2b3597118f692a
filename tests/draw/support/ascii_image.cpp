#include "ascii_image.h"

namespace {

const QMap<QChar, QRgb> &palette()
{
    static const QMap<QChar, QRgb> colours { { u'.', 0xffffff }, { u'#', 0x000000 },
        { u'r', 0xff0000 }, { u'g', 0x00ff00 }, { u'b', 0x0000ff }, { u'y', 0xffff00 } };
    return colours;
}

} // namespace

QStringList art(const char *rows)
{
    QStringList picture;
    for (const QString &line : QString::fromUtf8(rows).split(u'\n')) {
        const QString row = line.trimmed();
        if (!row.isEmpty())
            picture.append(row);
    }
    return picture;
}

QImage imageFromAscii(const QStringList &rows)
{
    QImage image(
        rows.isEmpty() ? 0 : int(rows.first().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, 0xff000000 | palette().value(rows[y][x], 0x808080));
    return image;
}

QStringList asciiFromImage(const QImage &image, const QRect &area)
{
    QStringList rows;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QString row;
        for (int x = area.left(); x <= area.right(); ++x)
            row += palette().key(image.pixel(x, y) & 0xffffff, u'?');
        rows << row;
    }
    return rows;
}

QStringList asciiFromImage(const QImage &image)
{
    return asciiFromImage(image, image.rect());
}

int countPixels(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return count;
}
