// Draws draw's eighteen circuit-symbol stamps as one-bit bitmaps under assets/symbols/.
//
// Every symbol is drawn once in its horizontal form on a pixel grid; the vertical bitmap is
// that grid turned a quarter turn, so the two forms can never drift apart. Lines are plain
// Bresenham runs with both end points and circles are midpoint circles, so the output does
// not depend on the rasteriser of the Qt version at hand.
//
//   cmake --build <build> --target make_symbols && <build>/assets/make_symbols

#include <QDir>
#include <QImage>
#include <QtMath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

class Grid
{
public:
    Grid(int width, int height)
        : m_image(width, height, QImage::Format_RGB32)
    {
        m_image.fill(Qt::white);
    }

    void dot(int x, int y)
    {
        if (m_image.rect().contains(x, y))
            m_image.setPixel(x, y, qRgb(0, 0, 0));
    }

    void line(int x0, int y0, int x1, int y1)
    {
        const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            dot(x0, y0);
            if (x0 == x1 && y0 == y1)
                return;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }

    void box(int x0, int y0, int x1, int y1)
    {
        for (int y = y0; y <= y1; ++y)
            line(x0, y, x1, y);
    }

    void circle(int cx, int cy, int r)
    {
        int x = r, y = 0, err = 1 - r;
        while (x >= y) {
            for (const auto &[px, py] : { std::pair { x, y }, { y, x }, { -y, x }, { -x, y },
                     { -x, -y }, { -y, -x }, { y, -x }, { x, -y } })
                dot(cx + px, cy + py);
            ++y;
            if (err < 0) {
                err += 2 * y + 1;
            } else {
                --x;
                err += 2 * (y - x) + 1;
            }
        }
    }

    // Upper half of a circle of diameter `width` standing on the line y = `base`, drawn
    // from its own formula so neighbouring arches meet exactly on the base line.
    void arch(int left, int width, int base)
    {
        const double r = width / 2.0;
        int previousY = base;
        for (int x = 0; x <= width; ++x) {
            const double dx = x - r;
            const int y = base - qRound(std::sqrt(qMax(0.0, r * r - dx * dx)));
            line(left + x - (x > 0 ? 1 : 0), previousY, left + x, y);
            previousY = y;
        }
    }

    // A filled triangle: every pixel whose centre lies inside, and with `outline` the traced
    // edges too, which keeps straight edges as crisp as the lines.
    void triangle(QPointF a, QPointF b, QPointF c, bool outline = true)
    {
        const auto side = [](QPointF p, QPointF q, QPointF r) {
            return (q.x() - p.x()) * (r.y() - p.y()) - (q.y() - p.y()) * (r.x() - p.x());
        };
        const double area = side(a, b, c);
        for (int y = 0; y < m_image.height(); ++y)
            for (int x = 0; x < m_image.width(); ++x) {
                const QPointF p(x, y);
                const double s1 = side(a, b, p) * area, s2 = side(b, c, p) * area,
                             s3 = side(c, a, p) * area;
                if (s1 >= 0 && s2 >= 0 && s3 >= 0)
                    dot(x, y);
            }
        if (!outline)
            return;
        const QPoint pa = a.toPoint(), pb = b.toPoint(), pc = c.toPoint();
        line(pa.x(), pa.y(), pb.x(), pb.y());
        line(pb.x(), pb.y(), pc.x(), pc.y());
        line(pc.x(), pc.y(), pa.x(), pa.y());
    }

    const QImage &image() const { return m_image; }

private:
    QImage m_image;
};

// A filled arrow head with its tip at `tip`, pointing along (dx, dy).
void arrowHead(Grid &grid, QPointF tip, QPointF direction, double length, double halfWidth)
{
    const double norm = std::hypot(direction.x(), direction.y());
    const QPointF along(direction.x() / norm, direction.y() / norm);
    const QPointF across(-along.y(), along.x());
    const QPointF back = tip - along * length;
    grid.triangle(tip, back + across * halfWidth, back - across * halfWidth, false);
}

Grid resistor()
{
    Grid g(95, 24);
    g.line(12, 12, 27, 12);
    const int xs[] = { 27, 30, 36, 42, 48, 54, 60, 63 };
    const int ys[] = { 12, 5, 19, 5, 19, 5, 19, 12 };
    for (int i = 0; i + 1 < 8; ++i)
        g.line(xs[i], ys[i], xs[i + 1], ys[i + 1]);
    g.line(63, 12, 78, 12);
    return g;
}

Grid capacitor()
{
    Grid g(36, 35);
    g.line(1, 17, 13, 17);
    g.box(14, 6, 15, 28);
    g.box(20, 6, 21, 28);
    g.line(22, 17, 34, 17);
    return g;
}

Grid inductor()
{
    Grid g(95, 31);
    g.line(12, 17, 23, 17);
    for (int i = 0; i < 4; ++i)
        g.arch(23 + 12 * i, 12, 17);
    g.line(71, 17, 82, 17);
    return g;
}

Grid diode()
{
    Grid g(95, 31);
    g.line(12, 14, 78, 14);
    g.triangle(QPointF(37, 5), QPointF(37, 23), QPointF(54, 14));
    g.box(54, 5, 55, 23);
    return g;
}

// Base from the left into a bar, collector up and emitter down on the right; the emitter arrow
// is the only difference between the two transistors.
Grid transistor(int height, bool arrowOut)
{
    Grid g(74, height);
    const int mid = 34;
    g.line(2, mid, 28, mid);
    g.box(28, mid - 15, 29, mid + 15);
    // Three across, two up: the steepest slope whose pixel steps repeat evenly.
    g.line(30, mid - 6, 54, mid - 22);
    g.line(54, mid - 22, 54, 1);
    g.line(30, mid + 6, 54, mid + 22);
    g.line(54, mid + 22, 54, height - 2);
    const QPointF emitterFrom(30, mid + 6), emitterTo(54, mid + 22);
    const QPointF direction = emitterTo - emitterFrom;
    if (arrowOut)
        arrowHead(g, emitterTo, direction, 12, 5);
    else
        arrowHead(g, emitterFrom + direction * 0.25, -direction, 12, 5);
    return g;
}

Grid voltageSource()
{
    Grid g(69, 57);
    const int cx = 34, cy = 29, r = 18;
    g.circle(cx, cy, r);
    g.line(1, cy, cx - r, cy);
    g.line(cx + r, cy, 67, cy);
    int previousX = cx - 10, previousY = cy;
    for (int x = cx - 10; x <= cx + 10; ++x) {
        const int y = cy - qRound(6 * std::sin((x - (cx - 10)) * M_PI / 10));
        g.line(previousX, previousY, x, y);
        previousX = x;
        previousY = y;
    }
    return g;
}

Grid currentSource()
{
    Grid g(73, 55);
    const int cx = 36, cy = 29, r = 18;
    g.circle(cx, cy, r);
    g.line(1, cy, cx - r, cy);
    g.line(cx + r, cy, 71, cy);
    g.line(cx - 11, cy, cx + 5, cy);
    arrowHead(g, QPointF(cx + 12, cy), QPointF(1, 0), 9, 5);
    return g;
}

Grid ground()
{
    Grid g(41, 33);
    g.line(20, 1, 20, 26);
    g.box(9, 27, 31, 30);
    return g;
}

QImage turned(const QImage &source, bool clockwise)
{
    QImage out(source.height(), source.width(), QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const QPoint to = clockwise ? QPoint(source.height() - 1 - y, x)
                                        : QPoint(y, source.width() - 1 - x);
            out.setPixel(to, source.pixel(x, y));
        }
    return out;
}

// Black is index 0 and white index 1, as one-bit Windows bitmaps usually are.
QImage oneBit(const QImage &image)
{
    QImage mono(image.size(), QImage::Format_Mono);
    mono.setColorTable({ qRgb(0, 0, 0), qRgb(255, 255, 255) });
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            mono.setPixel(x, y, qGray(image.pixel(x, y)) < 128 ? 0 : 1);
    return mono;
}

} // namespace

int main()
{
    struct Symbol
    {
        const char *name;
        std::function<Grid()> draw;
        bool clockwise;
    };
    const Symbol symbols[] = {
        { "R", resistor, true },
        { "C", capacitor, false },
        { "H", inductor, true },
        { "D", diode, true },
        { "PNP", [] { return transistor(68, false); }, true },
        { "NPN", [] { return transistor(69, true); }, true },
        { "V", voltageSource, false },
        { "I", currentSource, false },
        { "GND", ground, true },
    };
    const QDir dir(QStringLiteral(QUELVO_ASSETS_DIR "/symbols"));
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(dir.path()));
        return 1;
    }
    for (const Symbol &symbol : symbols) {
        const QImage horizontal = symbol.draw().image();
        const QString name = QString::fromLatin1(symbol.name);
        const QString files[] = { dir.filePath(name + ".bmp"), dir.filePath(name + "V.bmp") };
        const QImage images[]
            = { oneBit(horizontal), oneBit(turned(horizontal, symbol.clockwise)) };
        for (int i = 0; i < 2; ++i) {
            if (!images[i].save(files[i], "BMP")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(files[i]));
                return 1;
            }
            std::printf("%s\n", qPrintable(files[i]));
        }
    }
    return 0;
}
