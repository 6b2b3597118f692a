#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <functional>
#include <optional>
#include <vector>

class QPainter;
class UndoHistory;

// A retained raster drawing surface: a background picture with everything drawn on top of
// it, a current point, a pen (colour, width, copy or exclusive-or mode) and a font. It is what
// the canvas, the zoom view and the preview pictures of the insert windows draw on.
//
// Pixels are aliased. Pens wider than 1 have round caps and joins. Segments and box outlines
// include both end points. Every change emits changed() with the touched rectangle, so a
// widget showing the surface only has to connect that signal to its update(QRect).
//
// Given an undo history, the surface hands it every rectangle just before writing there, so
// the history keeps the pixels the newest step is about to lose.
class Surface : public QObject
{
    Q_OBJECT
public:
    enum class DrawMode { Copy, Xor };
    enum class LineForm { Segment, Box, FilledBox };

    explicit Surface(QSize size = QSize(756, 388), QObject *parent = nullptr);

    QSize size() const { return m_image.size(); }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    QRect rect() const { return m_image.rect(); }
    // Keeps what is drawn from the top-left corner; a larger surface is white beyond it. False,
    // with the surface as it was, when the memory for the new size cannot be had.
    [[nodiscard]] bool resize(QSize size);

    // The history that keeps what writes replace; none (nothing kept) when null.
    void setUndoHistory(UndoHistory *history) { m_history = history; }
    // Undoes the history's newest step; false when there is none.
    bool undo();
    // Puts back the pixels of `area` as they were when the history's newest step began: a
    // shape's preview is taken off this way before the next one is drawn.
    void restoreStepStart(const QRect &area);

    // The background picture, shown from the top-left at its own size over white.
    QImage picture() const { return m_picture; }
    // Replaces the background picture; whatever was drawn is replaced by it.
    void setPicture(const QImage &picture);
    // An empty background picture: the surface becomes white.
    void removePicture();
    // Resets the drawing to the background picture.
    void clear();
    // The current image, background and drawing, in QImage::Format_RGB32 at the surface's size.
    const QImage &image() const { return m_image; }

    QPointF currentPoint() const { return m_current; }
    void setCurrentPoint(QPointF point) { m_current = point; }
    QColor drawColour() const { return m_colour; }
    void setDrawColour(const QColor &colour) { m_colour = colour; }
    int penWidth() const { return m_penWidth; }
    void setPenWidth(int width) { m_penWidth = qMax(1, width); }
    DrawMode drawMode() const { return m_mode; }
    void setDrawMode(DrawMode mode) { m_mode = mode; }
    QFont font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }

    // A segment, a box outline or a filled box between two points; the current point moves to
    // `to`. Without a colour the drawing colour is used. In exclusive-or mode the pen colour is
    // XORed into the pixels, so drawing the same shape twice restores them.
    void line(QPointF from, QPointF to, LineForm form = LineForm::Segment);
    void line(QPointF from, QPointF to, const QColor &colour, LineForm form = LineForm::Segment);
    // The same, starting at the current point.
    void lineTo(QPointF to, LineForm form = LineForm::Segment);
    void lineTo(QPointF to, const QColor &colour, LineForm form = LineForm::Segment);
    // A circle outline; the current point moves to the centre. Returns the rectangle written.
    QRect circle(QPointF centre, double radius);
    QRect circle(QPointF centre, double radius, const QColor &colour);
    // One pixel (a dot of the pen width); the current point moves there.
    void setPixel(QPointF point);
    void setPixel(QPointF point, const QColor &colour);

    // The surface's own point query (coordinates rounded, halves to even) and the device
    // pixel read; both give nothing outside the surface.
    std::optional<QColor> point(QPointF at) const;
    std::optional<QColor> pixel(QPoint at) const;

    // Prints the text with its top-left corner at the current point in the font and the
    // drawing colour, with a transparent background.
    void printText(const QString &text);

    // Draws a picture, or the part `source` of it, into the rectangle at `at` of `size`. A
    // negative width or height mirrors the picture: it then extends left of or above `at`.
    void paintPicture(const QImage &picture, QPointF at, QSizeF size);
    void paintPicture(const QImage &picture, QPointF at, QSizeF size, const QRectF &source);
    // The same at 1:1 with the picture's own size.
    void paintPicture(const QImage &picture, QPointF at);

    // Border fill with a solid brush: spreads from `seed` over the 4-connected pixels that do not
    // have the border colour. Nothing happens when the seed has the border colour or lies
    // outside. Returns the rectangle that changed (empty when nothing did).
    QRect floodFill(QPoint seed, const QColor &border, const QColor &fill);

    // Rounded rectangle outline between two corners with a 20 × 20 corner ellipse, in the
    // drawing colour and pen width; the interior is left as it is. Returns the rectangle
    // written.
    QRect roundRect(QPoint corner1, QPoint corner2);

    // Stretch copy of the part `from` of `source` into the rectangle `to` (source may be this
    // surface's own image). Shrinking keeps dark detail: the pixels that fall together are
    // combined with a bitwise AND, as black-on-white stretching does.
    void stretchCopy(const QImage &source, const QRect &from, const QRect &to);

    // Copies the part `from` of `source` to `to` at 1:1, leaving the pixels where the source
    // is white (255, 255, 255) untouched.
    void transparentCopy(const QImage &source, const QRect &from, QPoint to);

signals:
    void changed(const QRect &area);

private:
    // The history keeps `area` before it is written.
    void aboutToWrite(const QRect &area);
    // Paints with the pen state applied; `area` is the bounding rectangle of the shape before
    // the pen widens it.
    // Returns the rectangle written.
    QRect paintShape(
        const QColor &colour, const QRectF &area, const std::function<void(QPainter &)> &paint);
    void touched(const QRect &area);
    // One device pixel in the pen's mode; false outside. The caller reports it with touched().
    bool plot(QPoint at, QRgb colour);

    QImage m_picture;
    QImage m_image;
    UndoHistory *m_history = nullptr;
    QPointF m_current;
    QColor m_colour = Qt::black;
    int m_penWidth = 1;
    DrawMode m_mode = DrawMode::Copy;
    QFont m_font;
};

// The pixels of a one-pixel rounded-rectangle outline inside `box` with an `ellipse` × `ellipse`
// corner ellipse (made smaller for a box smaller than that).
std::vector<QPoint> roundedOutline(const QRect &box, int ellipse);

// A white picture of `size` in QImage::Format_RGB32 with the part `from` of `image` (all of it
// when not given) at its top-left corner; what lies beyond `image` stays white.
QImage onWhite(const QImage &image, QSize size);
QImage onWhite(const QImage &image, QSize size, const QRect &from);

// The picture in QImage::Format_ARGB32 with its white (255, 255, 255) pixels made transparent,
// as transparentCopy() would print it.
QImage whiteAsTransparent(const QImage &image);

// int(v) of the drawing rules: the nearest integer, halves to even.
int roundHalfEven(double value);
// The pixel a point falls on: both coordinates rounded, halves to even.
QPoint roundedPoint(QPointF point);
