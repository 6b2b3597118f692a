#include "surface.h"

#include "flood_fill.h"
#include "stretch.h"
#include "undo_history.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr QRgb kWhite = 0xffffffff;
// 96 dots per inch, so that a font size in points gives the pixel size users know.
constexpr int kDotsPerMeter = 3780;

QImage blankImage(QSize size)
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(kWhite);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    return image;
}

QRgb opaque(const QColor &colour)
{
    return 0xff000000 | (colour.rgb() & 0x00ffffff);
}

} // namespace

int roundHalfEven(double value)
{
    return int(std::nearbyint(value));
}

QPoint roundedPoint(QPointF point)
{
    return QPoint(roundHalfEven(point.x()), roundHalfEven(point.y()));
}

Surface::Surface(QSize size, QObject *parent)
    : QObject(parent)
    , m_image(blankImage(size))
{ }

void Surface::touched(const QRect &area)
{
    const QRect visible = area.intersected(m_image.rect());
    if (visible.isEmpty())
        return;
    emit changed(visible);
}

void Surface::aboutToWrite(const QRect &area)
{
    if (m_history)
        m_history->save(m_image, area);
}

bool Surface::undo()
{
    if (!m_history || !m_history->undo(m_image))
        return false;
    touched(m_image.rect());
    return true;
}

void Surface::restoreStepStart(const QRect &area)
{
    if (!m_history)
        return;
    m_history->restoreStepStart(m_image, area);
    touched(area);
}

bool Surface::resize(QSize size)
{
    size = size.expandedTo(QSize(1, 1));
    if (size == m_image.size())
        return true;
    QImage resized = blankImage(size);
    if (resized.isNull())
        return false;
    aboutToWrite(m_image.rect());
    QPainter painter(&resized);
    painter.drawImage(0, 0, m_image);
    painter.end();
    m_image = resized;
    touched(m_image.rect());
    return true;
}

void Surface::setPicture(const QImage &picture)
{
    m_picture = picture;
    clear();
}

void Surface::removePicture()
{
    m_picture = QImage();
    clear();
}

void Surface::clear()
{
    aboutToWrite(m_image.rect());
    if (m_picture.size() == m_image.size() && m_picture.format() == QImage::Format_RGB32) {
        // Same size and format: share the picture's pixels until the next stroke.
        m_image = m_picture;
    } else {
        m_image = blankImage(m_image.size());
        if (!m_picture.isNull()) {
            QPainter painter(&m_image);
            painter.drawImage(0, 0, m_picture);
        }
    }
    touched(m_image.rect());
}

QRect Surface::paintShape(
    const QColor &colour, const QRectF &area, const std::function<void(QPainter &)> &paint)
{
    const int grow = m_penWidth / 2 + 2;
    const QRect reach = area.toAlignedRect().adjusted(-grow, -grow, grow, grow);
    aboutToWrite(reach);
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (m_mode == DrawMode::Xor)
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen pen(
        QColor::fromRgb(opaque(colour)), m_penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A wide pen is centred on the mathematical point, which is a pixel's corner; moving it to
    // the pixel's centre makes dots and strokes symmetric around the point.
    if (m_penWidth > 1)
        painter.translate(0.5, 0.5);
    paint(painter);
    painter.end();
    touched(reach);
    return reach;
}

void Surface::line(QPointF from, QPointF to, LineForm form)
{
    line(from, to, m_colour, form);
}

void Surface::line(QPointF from, QPointF to, const QColor &colour, LineForm form)
{
    const QRectF box = QRectF(from, to).normalized();
    paintShape(colour, box, [&](QPainter &painter) {
        switch (form) {
        case LineForm::Segment:
            if (from == to)
                painter.drawPoint(from);
            else
                painter.drawLine(from, to);
            break;
        case LineForm::FilledBox:
            painter.setBrush(QColor::fromRgb(opaque(colour)));
            [[fallthrough]];
        case LineForm::Box:
            painter.drawRect(box);
            break;
        }
    });
    m_current = to;
}

void Surface::lineTo(QPointF to, LineForm form)
{
    line(m_current, to, m_colour, form);
}

void Surface::lineTo(QPointF to, const QColor &colour, LineForm form)
{
    line(m_current, to, colour, form);
}

QRect Surface::circle(QPointF centre, double radius)
{
    return circle(centre, radius, m_colour);
}

QRect Surface::circle(QPointF centre, double radius, const QColor &colour)
{
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    const QRect written = paintShape(
        colour, box, [&](QPainter &painter) { painter.drawEllipse(centre, radius, radius); });
    m_current = centre;
    return written;
}

void Surface::setPixel(QPointF point)
{
    setPixel(point, m_colour);
}

bool Surface::plot(QPoint at, QRgb colour)
{
    if (!m_image.rect().contains(at))
        return false;
    QRgb *pixel = reinterpret_cast<QRgb *>(m_image.scanLine(at.y())) + at.x();
    colour &= 0x00ffffff;
    *pixel = (m_mode == DrawMode::Xor ? *pixel ^ colour : colour) | 0xff000000;
    return true;
}

void Surface::setPixel(QPointF point, const QColor &colour)
{
    m_current = point;
    const QPoint at = roundedPoint(point);
    if (m_penWidth == 1) {
        aboutToWrite(QRect(at, QSize(1, 1)));
        if (plot(at, colour.rgb()))
            touched(QRect(at, QSize(1, 1)));
        return;
    }
    paintShape(colour, QRectF(at, QSizeF(0, 0)), [&](QPainter &painter) { painter.drawPoint(at); });
}

std::optional<QColor> Surface::point(QPointF at) const
{
    return pixel(roundedPoint(at));
}

std::optional<QColor> Surface::pixel(QPoint at) const
{
    if (!m_image.rect().contains(at))
        return std::nullopt;
    return QColor::fromRgb(m_image.pixel(at));
}

void Surface::printText(const QString &text)
{
    if (text.isEmpty())
        return;
    const QFontMetricsF metrics(m_font, &m_image);
    const QStringList lines
        = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n');
    QRectF area(m_current, QSizeF(0, 0));
    qreal y = m_current.y();
    for (const QString &lineText : lines) {
        area |= QRectF(m_current.x(), y, metrics.horizontalAdvance(lineText), metrics.height());
        y += metrics.lineSpacing();
    }
    // Glyphs may reach beyond their advance box (italics, descenders, accents), though never
    // by more than a line's height.
    const int overhang = int(std::ceil(metrics.height())) + 2;
    const QRect reach = area.toAlignedRect().adjusted(-overhang, -overhang, overhang, overhang);
    aboutToWrite(reach);
    QPainter painter(&m_image);
    painter.setFont(m_font);
    painter.setPen(QColor::fromRgb(opaque(m_colour)));
    y = m_current.y();
    for (const QString &lineText : lines) {
        painter.drawText(QPointF(m_current.x(), y + metrics.ascent()), lineText);
        y += metrics.lineSpacing();
    }
    painter.end();
    touched(reach);
}

void Surface::paintPicture(const QImage &picture, QPointF at)
{
    paintPicture(picture, at, picture.size(), QRectF(picture.rect()));
}

void Surface::paintPicture(const QImage &picture, QPointF at, QSizeF size)
{
    paintPicture(picture, at, size, QRectF(picture.rect()));
}

void Surface::paintPicture(const QImage &picture, QPointF at, QSizeF size, const QRectF &source)
{
    if (picture.isNull() || size.isNull())
        return;
    QImage part = source == QRectF(picture.rect()) ? picture : picture.copy(source.toRect());
    const bool mirrorX = size.width() < 0;
    const bool mirrorY = size.height() < 0;
    if (mirrorX || mirrorY)
        part = part.mirrored(mirrorX, mirrorY);
    const QRectF target = QRectF(at, size).normalized();
    aboutToWrite(target.toAlignedRect());
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, part);
    painter.end();
    touched(target.toAlignedRect());
}

QRect Surface::floodFill(QPoint seed, const QColor &border, const QColor &fill)
{
    const QRect area = borderFill(m_image, seed, border.rgb(), fill.rgb(), UndoHistory::kTileSide,
        [this](const QRect &tile) { aboutToWrite(tile); });
    touched(area);
    return area;
}

QRect Surface::roundRect(QPoint corner1, QPoint corner2)
{
    // The corners are those of a device rectangle whose right and bottom edges lie outside.
    // (QRect::normalized() would move reversed corners by a pixel.)
    const QRect box(QPoint(qMin(corner1.x(), corner2.x()), qMin(corner1.y(), corner2.y())),
        QPoint(qMax(corner1.x(), corner2.x()) - 1, qMax(corner1.y(), corner2.y()) - 1));
    if (box.isEmpty())
        return {};
    if (m_penWidth > 1) {
        const QRectF outline = QRectF(box).adjusted(0, 0, -1, -1);
        return paintShape(m_colour, outline,
            [&](QPainter &painter) { painter.drawRoundedRect(outline, 10, 10, Qt::AbsoluteSize); });
    }
    // One-pixel outlines are rasterised here: the painter's aliased arcs come out lopsided.
    aboutToWrite(box);
    for (const QPoint &p : roundedOutline(box, 20))
        plot(p, m_colour.rgb());
    touched(box);
    return box;
}

std::vector<QPoint> roundedOutline(const QRect &box, int ellipse)
{
    const double radius
        = std::min({ double(ellipse), double(box.width()), double(box.height()) }) / 2;
    const double innerLeft = box.left() + radius, innerRight = box.right() + 1 - radius;
    const double innerTop = box.top() + radius, innerBottom = box.bottom() + 1 - radius;
    auto inside = [&](int x, int y) {
        if (!box.contains(x, y))
            return false;
        const double px = x + 0.5, py = y + 0.5;
        const double dx = px < innerLeft ? innerLeft - px : px > innerRight ? px - innerRight : 0;
        const double dy = py < innerTop ? innerTop - py : py > innerBottom ? py - innerBottom : 0;
        return dx * dx + dy * dy <= radius * radius;
    };
    auto onOutline = [&](int x, int y) {
        return inside(x, y)
            && (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1));
    };
    const int band = int(std::ceil(radius)) + 1;
    std::vector<QPoint> points;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const bool nearEdge = y - box.top() < band || box.bottom() - y < band;
        for (int x = box.left(); x <= box.right(); ++x) {
            if (!nearEdge && x - box.left() >= band && box.right() - x >= band) {
                x = box.right() - band; // skip the interior of the row
                continue;
            }
            if (onOutline(x, y))
                points.push_back(QPoint(x, y));
        }
    }
    return points;
}

QImage onWhite(const QImage &image, QSize size)
{
    return onWhite(image, size, image.rect());
}

QImage onWhite(const QImage &image, QSize size, const QRect &from)
{
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(QPoint(0, 0), image, from);
    return out;
}

QImage whiteAsTransparent(const QImage &image)
{
    QImage shown = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shown.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            if ((line[x] & 0xffffff) == 0xffffff)
                line[x] = 0;
    }
    return shown;
}

void Surface::stretchCopy(const QImage &source, const QRect &from, const QRect &to)
{
    const QImage src = source; // keeps the pixels when the source is this surface
    aboutToWrite(to.normalized());
    stretchBlt(src, from, m_image, to);
    touched(to);
}

void Surface::transparentCopy(const QImage &source, const QRect &from, QPoint to)
{
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    const QRect part = from.intersected(src.rect());
    const QPoint shift = to - from.topLeft();
    const QRect target = part.translated(shift).intersected(m_image.rect());
    aboutToWrite(target);
    for (int y = target.top(); y <= target.bottom(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(src.constScanLine(y - shift.y()));
        QRgb *out = reinterpret_cast<QRgb *>(m_image.scanLine(y));
        for (int x = target.left(); x <= target.right(); ++x) {
            const QRgb value = in[x - shift.x()];
            if ((value & 0x00ffffff) != 0x00ffffff)
                out[x] = value | 0xff000000;
        }
    }
    touched(target);
}
