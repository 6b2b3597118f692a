// Draws draw's own art: the toolbar icons, the zoom labels' cursor, the oscilloscope shown in
// the waveform window and the landscape of the hidden display mode. The output is committed;
// run this after a change:
//   cmake --build <build> --target make_draw_pictures && QT_QPA_PLATFORM=offscreen
//   <build>/assets/make_draw_pictures
#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>
#include <cstdio>
#include <functional>

namespace {

const QString kAssets = QStringLiteral(QUELVO_ASSETS_DIR);
const QColor kInk(40, 44, 52);
const QColor kAccent(33, 110, 200);

void save(const QImage &image, const QString &relative)
{
    const QString path = kAssets + u'/' + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// A 24 × 24 icon drawn antialiased on transparency.
void icon(const QString &name, const std::function<void(QPainter &)> &draw)
{
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    draw(p);
    p.end();
    save(image, QStringLiteral("pictures/toolbar/%1.png").arg(name));
}

void page(QPainter &p, QRectF r)
{
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - 5, r.top());
    path.lineTo(r.right(), r.top() + 5);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.drawPolyline(QPolygonF {
        { r.right() - 5, r.top() }, { r.right() - 5, r.top() + 5 }, { r.right(), r.top() + 5 } });
}

void drawIcons()
{
    icon("new", [](QPainter &p) { page(p, QRectF(5.5, 2.5, 13, 19)); });
    icon("open", [](QPainter &p) {
        p.setBrush(QColor(240, 200, 90));
        p.drawPolygon(QPolygonF { { 2.5, 6.5 }, { 8.5, 6.5 }, { 10.5, 8.5 }, { 19.5, 8.5 },
            { 19.5, 19.5 }, { 2.5, 19.5 } });
        p.setBrush(QColor(250, 222, 130));
        p.drawPolygon(QPolygonF { { 5.5, 11.5 }, { 22.5, 11.5 }, { 19.5, 19.5 }, { 2.5, 19.5 } });
    });
    icon("save", [](QPainter &p) {
        p.setBrush(kAccent);
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6.5, 3.5, 11, 6));
        p.setBrush(QColor(220, 226, 235));
        p.drawRect(QRectF(6.5, 13.5, 11, 7));
        p.fillRect(QRectF(13, 4.5, 2.5, 4), kInk);
    });
    icon("cut", [](QPainter &p) {
        p.drawLine(QPointF(7, 3), QPointF(15.5, 15));
        p.drawLine(QPointF(17, 3), QPointF(8.5, 15));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(200, 40, 40), 1.8));
        p.drawEllipse(QPointF(7, 18), 3.2, 3.2);
        p.drawEllipse(QPointF(17, 18), 3.2, 3.2);
    });
    icon("copy", [](QPainter &p) {
        page(p, QRectF(3.5, 2.5, 11, 14));
        page(p, QRectF(9.5, 7.5, 11, 14));
    });
    icon("paste", [](QPainter &p) {
        p.setBrush(QColor(196, 150, 96));
        p.drawRoundedRect(QRectF(3.5, 4.5, 14, 17), 2, 2);
        p.setBrush(QColor(120, 124, 132));
        p.drawRoundedRect(QRectF(7.5, 2.5, 6, 4), 1, 1);
        page(p, QRectF(10.5, 9.5, 10, 12));
    });
    icon("undo", [](QPainter &p) {
        p.setPen(QPen(kAccent, 2.4, Qt::SolidLine, Qt::RoundCap));
        QPainterPath arc;
        arc.moveTo(6, 10);
        arc.cubicTo(10, 4, 21, 5, 20, 13);
        arc.cubicTo(19.5, 18, 15, 20, 11, 20);
        p.drawPath(arc);
        p.setBrush(kAccent);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF { { 2, 11 }, { 9.5, 4.5 }, { 10, 13 } });
    });
    icon("component", [](QPainter &p) {
        p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF { { 1, 12 }, { 5, 12 }, { 7, 6 }, { 10, 18 }, { 13, 6 },
            { 16, 18 }, { 18, 12 }, { 23, 12 } });
    });

    icon("pen", [](QPainter &p) {
        p.setBrush(QColor(244, 190, 60));
        p.drawPolygon(QPolygonF { { 16, 3 }, { 21, 8 }, { 8.5, 20.5 }, { 3.5, 15.5 } });
        p.setBrush(QColor(250, 226, 190));
        p.drawPolygon(QPolygonF { { 3.5, 15.5 }, { 8.5, 20.5 }, { 2.5, 21.5 } });
        p.drawLine(QPointF(13.5, 5.5), QPointF(18.5, 10.5));
    });
    icon("eraser", [](QPainter &p) {
        p.setBrush(QColor(236, 120, 150));
        p.drawPolygon(QPolygonF { { 12, 4 }, { 21, 13 }, { 14, 20 }, { 5, 11 } });
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF {
            { 5, 11 }, { 14, 20 }, { 10.5, 21.5 }, { 8.5, 21.5 }, { 2.5, 15.5 }, { 2.5, 13.5 } });
    });
    icon("fill", [](QPainter &p) {
        p.setBrush(QColor(210, 214, 222));
        p.drawPolygon(QPolygonF { { 10, 3 }, { 19, 12 }, { 11, 20 }, { 2, 11 } });
        p.setBrush(kAccent);
        p.setPen(Qt::NoPen);
        QPainterPath drop;
        drop.moveTo(20, 13);
        drop.cubicTo(23, 18, 23, 21, 20, 21);
        drop.cubicTo(17, 21, 17, 18, 20, 13);
        p.drawPath(drop);
    });
    icon("line", [](QPainter &p) {
        p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 20), QPointF(20, 4));
    });
    icon("rectangle", [](QPainter &p) { p.drawRect(QRectF(3.5, 6.5, 17, 12)); });
    icon("circle", [](QPainter &p) { p.drawEllipse(QPointF(12, 12), 8.5, 8.5); });
    icon("text", [](QPainter &p) {
        QFont font(QStringLiteral("Noto Serif CJK SC"));
        font.setPixelSize(19);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("A"));
    });
    icon("waveform", [](QPainter &p) {
        p.setPen(QPen(QColor(20, 150, 80), 1.8));
        QPainterPath wave;
        for (int x = 0; x <= 22; ++x) {
            const QPointF pt(1 + x, 12 - 7 * qSin(x * M_PI / 5.5));
            x == 0 ? wave.moveTo(pt) : wave.lineTo(pt);
        }
        p.drawPath(wave);
    });
    icon("zoom", [](QPainter &p) {
        p.setBrush(QColor(220, 236, 255));
        p.setPen(QPen(kInk, 1.8));
        p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
        p.setPen(QPen(kInk, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(15, 15), QPointF(21, 21));
    });
    icon("selection", [](QPainter &p) {
        p.setPen(QPen(kInk, 1.2, Qt::DashLine));
        p.drawRect(QRectF(3.5, 5.5, 17, 13));
    });
    icon("spray", [](QPainter &p) {
        p.setBrush(QColor(200, 60, 60));
        p.drawRoundedRect(QRectF(9.5, 9.5, 8, 12), 2, 2);
        p.setBrush(QColor(120, 124, 132));
        p.drawRect(QRectF(11.5, 6.5, 4, 3));
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        for (const QPointF d : { QPointF(3, 4), QPointF(6, 2), QPointF(5, 7), QPointF(2, 9),
                 QPointF(8, 5), QPointF(3, 12) })
            p.drawEllipse(d, 0.9, 0.9);
    });
    icon("round_rectangle", [](QPainter &p) { p.drawRoundedRect(QRectF(3.5, 6.5, 17, 12), 4, 4); });
    icon("picker", [](QPainter &p) {
        p.setPen(QPen(kInk, 1.3));
        p.setBrush(QColor(220, 236, 255));
        p.drawPolygon(QPolygonF { { 13, 8 }, { 16, 11 }, { 6, 21 }, { 3, 21 }, { 3, 18 } });
        p.setBrush(kInk);
        p.drawRoundedRect(QRectF(14, 3, 7, 7), 2.5, 2.5);
        p.drawLine(QPointF(12, 7), QPointF(17, 12));
    });
    icon("polygon", [](QPainter &p) {
        p.drawPolygon(QPolygonF { { 4, 19 }, { 6, 6 }, { 13, 10 }, { 20, 4 }, { 19, 19 } });
    });
}

void drawCursor()
{
    // A magnifying glass whose lens centre (11, 11) is the hot spot.
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(17, 17), QPointF(27, 27));
    p.drawEllipse(QPointF(11, 11), 8, 8);
    p.setPen(QPen(Qt::black, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(QColor(190, 225, 255, 150));
    p.drawEllipse(QPointF(11, 11), 8, 8);
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(17.5, 17.5), QPointF(26.5, 26.5));
    p.setPen(QPen(Qt::black, 1.6));
    p.drawLine(QPointF(7, 11), QPointF(15, 11));
    p.drawLine(QPointF(11, 7), QPointF(11, 15));
    p.end();
    save(image, QStringLiteral("cursor/zoom.png"));
}

void drawOscilloscope()
{
    QImage image(350, 226, QImage::Format_RGB32);
    image.fill(QColor(236, 238, 242));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Desk shadow and the probe cable.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(QRectF(22, 22, 318, 196), 22, 22);
    p.setPen(QPen(QColor(40, 40, 44), 4, Qt::SolidLine, Qt::RoundCap));
    QPainterPath cable;
    cable.moveTo(300, 30);
    cable.cubicTo(330, 0, 348, 40, 340, 80);
    p.drawPath(cable);

    // Body with a rubber bumper.
    QLinearGradient body(0, 10, 0, 215);
    body.setColorAt(0, QColor(255, 196, 60));
    body.setColorAt(1, QColor(214, 140, 20));
    p.setBrush(body);
    p.setPen(QPen(QColor(120, 80, 10), 2));
    p.drawRoundedRect(QRectF(12, 12, 318, 198), 22, 22);
    p.setBrush(QColor(52, 56, 64));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(24, 24, 294, 174), 14, 14);

    // Screen with its grid and a trace.
    const QRectF screen(36, 36, 190, 132);
    p.setBrush(QColor(8, 30, 22));
    p.drawRoundedRect(screen.adjusted(-4, -4, 4, 4), 6, 6);
    p.setPen(QPen(QColor(40, 90, 70), 1, Qt::DotLine));
    for (int i = 1; i < 10; ++i)
        p.drawLine(QPointF(screen.left() + i * screen.width() / 10, screen.top()),
            QPointF(screen.left() + i * screen.width() / 10, screen.bottom()));
    for (int i = 1; i < 8; ++i)
        p.drawLine(QPointF(screen.left(), screen.top() + i * screen.height() / 8),
            QPointF(screen.right(), screen.top() + i * screen.height() / 8));
    p.setPen(QPen(QColor(90, 255, 150), 2));
    QPainterPath trace;
    for (int x = 0; x <= int(screen.width()); ++x) {
        const double y
            = screen.center().y() - 38 * qSin(x * 2 * M_PI / 63) * (0.85 + 0.15 * qCos(x / 40.0));
        x == 0 ? trace.moveTo(screen.left() + x, y) : trace.lineTo(screen.left() + x, y);
    }
    p.drawPath(trace);
    p.setPen(QPen(QColor(250, 220, 80), 1.6));
    QPainterPath square;
    double level = 1;
    square.moveTo(screen.left(), screen.bottom() - 22);
    for (int x = 0; x < int(screen.width()); x += 24) {
        square.lineTo(screen.left() + x, screen.bottom() - 22 - 14 * (level > 0));
        square.lineTo(screen.left() + qMin(x + 24, int(screen.width())),
            screen.bottom() - 22 - 14 * (level > 0));
        level = -level;
    }
    p.drawPath(square);
    QFont small(QStringLiteral("Noto Sans CJK SC"));
    small.setPixelSize(9);
    p.setFont(small);
    p.setPen(QColor(150, 230, 190));
    p.drawText(QPointF(40, 47), QStringLiteral("CH1 1V/div  5ms"));

    // Knobs and keys on the right.
    auto knob = [&](QPointF c, double r) {
        QRadialGradient g(c - QPointF(r / 3, r / 3), r * 1.4);
        g.setColorAt(0, QColor(200, 204, 210));
        g.setColorAt(1, QColor(70, 74, 80));
        p.setBrush(g);
        p.setPen(QPen(QColor(20, 20, 24), 1));
        p.drawEllipse(c, r, r);
        p.setPen(QPen(Qt::white, 1.6));
        p.drawLine(c, c + QPointF(0, -r + 3));
    };
    knob(QPointF(262, 62), 17);
    knob(QPointF(298, 62), 12);
    knob(QPointF(262, 112), 12);
    knob(QPointF(298, 112), 17);
    const QColor keys[] = { QColor(80, 200, 120), QColor(240, 90, 80), QColor(90, 150, 240),
        QColor(200, 200, 210) };
    for (int i = 0; i < 4; ++i) {
        p.setBrush(keys[i]);
        p.setPen(QPen(QColor(20, 20, 24), 1));
        p.drawRoundedRect(QRectF(242 + (i % 2) * 38, 140 + (i / 2) * 22, 30, 14), 4, 4);
    }
    QFont label(QStringLiteral("Noto Sans CJK SC"));
    label.setPixelSize(13);
    label.setBold(true);
    p.setFont(label);
    p.setPen(QColor(230, 232, 236));
    p.drawText(QRectF(36, 172, 190, 22), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("手持示波器  OSC-2"));
    // Input sockets on the top edge.
    p.setBrush(QColor(30, 30, 34));
    p.setPen(QPen(QColor(180, 130, 20), 2));
    p.drawEllipse(QPointF(280, 16), 7, 5);
    p.drawEllipse(QPointF(300, 16), 7, 5);
    p.end();
    save(image, QStringLiteral("pictures/oscilloscope.png"));
}

double ridge(double x, double seed)
{
    return qSin(x * 0.006 + seed) * 60 + qSin(x * 0.017 + seed * 2.1) * 26
        + qSin(x * 0.051 + seed * 3.7) * 9;
}

void drawLandscape()
{
    const int w = 1024, h = 768;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 470);
    sky.setColorAt(0, QColor(58, 96, 170));
    sky.setColorAt(0.65, QColor(236, 170, 140));
    sky.setColorAt(1, QColor(252, 214, 160));
    p.fillRect(0, 0, w, 480, sky);

    QRadialGradient sun(QPointF(700, 380), 120);
    sun.setColorAt(0, QColor(255, 250, 220));
    sun.setColorAt(0.25, QColor(255, 236, 170));
    sun.setColorAt(1, QColor(255, 210, 150, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(700, 380), 120, 120);

    QRandomGenerator random(20261224);
    p.setBrush(QColor(255, 255, 255, 90));
    for (int i = 0; i < 9; ++i) {
        const QPointF c(random.bounded(w), 60 + random.bounded(200));
        for (int k = 0; k < 6; ++k)
            p.drawEllipse(c + QPointF(k * 26 - 70, (k % 2) * 8), 46 - k * 3, 16);
    }

    const QColor layers[]
        = { QColor(150, 120, 160), QColor(104, 92, 140), QColor(62, 70, 110), QColor(34, 56, 70) };
    for (int layer = 0; layer < 4; ++layer) {
        QPainterPath hills;
        const double base = 300 + layer * 50;
        hills.moveTo(0, 480);
        for (int x = 0; x <= w; x += 4)
            hills.lineTo(x, base - ridge(x, layer * 1.7 + 0.4) * (1.2 - layer * 0.2));
        hills.lineTo(w, 480);
        hills.closeSubpath();
        p.setBrush(layers[layer]);
        p.drawPath(hills);
    }

    // The lake mirrors the sky, the sun's path and the last ridge.
    QLinearGradient water(0, 480, 0, h);
    water.setColorAt(0, QColor(226, 170, 150));
    water.setColorAt(1, QColor(40, 70, 120));
    p.fillRect(0, 480, w, 130, water);
    p.setBrush(QColor(255, 236, 190, 120));
    for (int i = 0; i < 14; ++i)
        p.drawRoundedRect(QRectF(700 - 70 + i * 3, 490 + i * 8, 140 - i * 6, 3), 1.5, 1.5);

    // Shore with grass and trees.
    QPainterPath shore;
    shore.moveTo(0, h);
    for (int x = 0; x <= w; x += 8)
        shore.lineTo(x, 600 + qSin(x * 0.01) * 14 + qSin(x * 0.037) * 6);
    shore.lineTo(w, h);
    shore.closeSubpath();
    QLinearGradient grass(0, 590, 0, h);
    grass.setColorAt(0, QColor(70, 120, 60));
    grass.setColorAt(1, QColor(30, 60, 34));
    p.setBrush(grass);
    p.drawPath(shore);
    for (int i = 0; i < 16; ++i) {
        const double x = 20 + random.bounded(300) + (i % 2) * 620 + random.bounded(60);
        const double ground = 600 + qSin(x * 0.01) * 14 + qSin(x * 0.037) * 6 + 6;
        const double height = 60 + random.bounded(70);
        p.setBrush(QColor(70, 50, 30));
        p.drawRect(QRectF(x - 2, ground - 16, 4, 18));
        p.setBrush(QColor(24 + random.bounded(20), 70 + random.bounded(30), 40));
        p.drawPolygon(QPolygonF { { x - height / 4, ground - 12 }, { x, ground - height },
            { x + height / 4, ground - 12 } });
    }
    p.setBrush(QColor(255, 255, 255, 160));
    for (int i = 0; i < 60; ++i)
        p.drawEllipse(QPointF(random.bounded(w), 640 + random.bounded(120)), 1.6, 1.6);
    p.end();
    save(image, QStringLiteral("pictures/landscape.jpg"));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    drawIcons();
    drawCursor();
    drawOscilloscope();
    drawLandscape();
    return 0;
}
