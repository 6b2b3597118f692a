// Draws the menu icons of Tikedit and draw at every size the desktop's icon theme asks for,
// each size drawn afresh rather than scaled down, so the small ones stay sharp, and the same
// sizes gathered into one .ico file per program for the Windows executables. The output is
// committed under packaging/icons/<size>/ and packaging/windows/; run this after a change:
//   cmake --build <build> --target make_icons && QT_QPA_PLATFORM=offscreen <build>/make_icons
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <cstdio>
#include <functional>

namespace {

const QString kPackaging = QStringLiteral(QUELVO_PACKAGING_DIR);
const QColor kInk(40, 44, 52);
const int kSizes[] = { 16, 22, 24, 32, 48, 64, 128, 256 };

// The rounded tile both icons stand on, filled top to bottom from light to dark.
void tile(QPainter &p, const QColor &light, const QColor &dark)
{
    QLinearGradient fill(0, 16, 0, 240);
    fill.setColorAt(0, light);
    fill.setColorAt(1, dark);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(16, 16, 224, 224), 44, 44);
}

// Tikedit: a question sheet with three answer options, the second one chosen, and a pencil.
void drawTikedit(QPainter &p, int size)
{
    tile(p, QColor(74, 144, 226), QColor(28, 84, 170));
    const bool small = size < 32;
    p.setPen(QPen(QColor(200, 210, 225), 4));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(52, 38, 128, 176), 10, 10);

    // The question's line, then the options: a circle and a line each.
    p.setPen(QPen(kInk, small ? 16 : 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(74, 70), QPointF(158, 70));
    for (int i = 0; i < 3; ++i) {
        const qreal y = 112 + i * 36;
        const bool chosen = i == 1;
        p.setPen(QPen(chosen ? QColor(214, 54, 54) : kInk, small ? 10 : 7));
        p.setBrush(chosen ? QColor(214, 54, 54) : Qt::white);
        p.drawEllipse(QPointF(82, y), 11, 11);
        if (!small) {
            p.setPen(QPen(QColor(120, 128, 140), 8, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(108, y), QPointF(156, y));
        }
    }

    // The pencil lies across the sheet's lower right corner.
    p.save();
    p.translate(178, 170);
    p.rotate(-45);
    p.setPen(QPen(kInk, small ? 8 : 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(246, 190, 60));
    p.drawRect(QRectF(-60, -15, 96, 30));
    p.setBrush(QColor(236, 130, 150));
    p.drawRoundedRect(QRectF(36, -15, 22, 30), 6, 6);
    p.setBrush(QColor(250, 226, 180));
    p.drawPolygon(QPolygonF { { -60, -15 }, { -92, 0 }, { -60, 15 } });
    p.setBrush(kInk);
    p.drawPolygon(QPolygonF { { -80, -6 }, { -92, 0 }, { -80, 6 } });
    p.restore();
}

// draw: a painter's palette with four paints and a brush across it.
void drawDraw(QPainter &p, int size)
{
    tile(p, QColor(255, 184, 92), QColor(226, 112, 40));
    const bool small = size < 32;

    QPainterPath palette;
    palette.addEllipse(QRectF(36, 52, 184, 152));
    QPainterPath thumb;
    thumb.addEllipse(QRectF(132, 142, 40, 34));
    QPainterPath notch;
    notch.addEllipse(QRectF(172, 150, 64, 64));
    p.setPen(QPen(kInk, small ? 10 : 6));
    p.setBrush(QColor(250, 240, 222));
    p.drawPath(palette.subtracted(thumb).subtracted(notch));

    const struct
    {
        QPointF centre;
        QColor colour;
    } paints[] = {
        { { 82, 104 }, QColor(214, 54, 54) },
        { { 128, 84 }, QColor(46, 140, 220) },
        { { 176, 104 }, QColor(60, 170, 90) },
        { { 82, 154 }, QColor(246, 200, 40) },
    };
    const qreal radius = small ? 22 : 18;
    p.setPen(small ? Qt::NoPen : QPen(kInk, 4));
    for (const auto &paint : paints) {
        p.setBrush(paint.colour);
        p.drawEllipse(paint.centre, radius, radius);
    }

    // The brush: handle, ferrule and a tip dipped in blue.
    p.save();
    p.translate(150, 178);
    p.rotate(-40);
    p.setPen(QPen(kInk, small ? 8 : 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(150, 92, 52));
    p.drawRoundedRect(QRectF(-8, -10, 104, 20), 10, 10);
    p.setBrush(QColor(200, 204, 212));
    p.drawRect(QRectF(-30, -12, 24, 24));
    p.setBrush(QColor(46, 140, 220));
    QPainterPath tip;
    tip.moveTo(-30, -12);
    tip.cubicTo(-52, -12, -66, -4, -76, 0);
    tip.cubicTo(-66, 4, -52, 12, -30, 12);
    tip.closeSubpath();
    p.drawPath(tip);
    p.restore();
}

using Drawing = std::function<void(QPainter &, int)>;

QByteArray drawnPng(int size, const Drawing &draw)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    draw(p, size);
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

template <typename T> void append(QByteArray &bytes, T value)
{
    const T little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
}

// An .ico file of PNG images, which Windows reads since Vista: a header, one directory entry
// per image (a width or height of 256 is written as 0), then the images.
QByteArray icoFile(const QList<QPair<int, QByteArray>> &images)
{
    QByteArray ico;
    append<quint16>(ico, 0);
    append<quint16>(ico, 1);
    append<quint16>(ico, quint16(images.size()));
    quint32 offset = 6 + 16 * images.size();
    for (const auto &[size, png] : images) {
        ico.append(char(size % 256)).append(char(size % 256)).append(char(0)).append(char(0));
        append<quint16>(ico, 1);
        append<quint16>(ico, 32);
        append<quint32>(ico, quint32(png.size()));
        append<quint32>(ico, offset);
        offset += png.size();
    }
    for (const auto &image : images)
        ico.append(image.second);
    return ico;
}

void saveIcons(const QString &name, const Drawing &draw)
{
    QList<QPair<int, QByteArray>> images;
    for (const int size : kSizes) {
        const QByteArray png = drawnPng(size, draw);
        writeFile(kPackaging + QStringLiteral("/icons/%1/%2.png").arg(size).arg(name), png);
        if (size != 22)
            images.append({ size, png });
    }
    writeFile(kPackaging + QStringLiteral("/windows/%1.ico").arg(name), icoFile(images));
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    saveIcons(QStringLiteral("cn.quelvo.tikedit"), drawTikedit);
    saveIcons(QStringLiteral("cn.quelvo.draw"), drawDraw);
    return 0;
}
