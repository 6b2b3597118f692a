#include "waveform.h"

#include "canvas/surface.h"
#include "wave_numbers.h"

#include <cmath>
#include <limits>

namespace {

// The number of steps (sine) or the loop bound (square, triangle) asked for by the period
// box: its count times `perPeriod` in 16 bits, or `maxSteps` for "MAX".
std::optional<int> requestedSteps(const QString &periods, int perPeriod, int maxSteps)
{
    if (periods == QStringView(kMaxPeriods))
        return maxSteps;
    const std::optional<float> count = boxNumber(periods);
    if (!count)
        return std::nullopt;
    const std::optional<int> whole = toInt16(*count);
    if (!whole)
        return std::nullopt;
    return multiply16(*whole, perPeriod);
}

WavePlan sine(const WaveBoxes &boxes, double height)
{
    WavePlan plan;
    plan.clears = true;
    const std::optional<float> a = boxNumber(boxes.amplitude);
    if (!a)
        return plan;
    const std::optional<float> f = boxNumber(boxes.frequency);
    if (!f)
        return plan;
    const std::optional<int> points = requestedSteps(boxes.periods, 8, 900);
    if (!points)
        return plan;
    const double middle = height / 2;
    QPolygonF stroke { QPointF(0, middle) };
    int i = 0;
    do {
        // i × f is a single-precision product; beyond the single range the drawing stops.
        const float phase = float(i) * *f;
        if (!std::isfinite(phase))
            break;
        const double y = middle + double(*a) * std::sin(double(phase) * 6.28318 / height);
        stroke.append(QPointF(i, y));
        ++i;
    } while (i < *points);
    plan.strokes.append(stroke);
    return plan;
}

WavePlan triangle(const WaveBoxes &boxes)
{
    WavePlan plan;
    const std::optional<float> amplitude = boxNumber(boxes.amplitude);
    const std::optional<int> a = amplitude ? toInt16(*amplitude) : std::nullopt;
    if (!a)
        return plan;
    const std::optional<float> frequency = boxNumber(boxes.frequency);
    const std::optional<int> f = frequency ? toInt16(*frequency) : std::nullopt;
    if (!f)
        return plan;
    const std::optional<int> k = toInt16(*f / 10.0);
    if (!k)
        return plan;
    const std::optional<int> points = requestedSteps(boxes.periods, 2, 100);
    if (!points)
        return plan;
    plan.clears = true;
    // A frequency below 5 gives k = 0: the tooth width 25 / k has no value.
    if (*k == 0)
        return plan;
    const std::optional<int> low = add16(*a, 110);
    if (!low)
        return plan;
    const double half = 25.0 / *k, whole = 50.0 / *k;
    for (int j = 0; j <= *points; j += 2) {
        const double x = half * j;
        plan.strokes.append(
            QPolygonF { QPointF(x, 90), QPointF(x + half, *low), QPointF(x + whole, 90) });
    }
    return plan;
}

WavePlan square(const WaveBoxes &boxes)
{
    WavePlan plan;
    const std::optional<float> amplitude = boxNumber(boxes.amplitude);
    const std::optional<int> a = amplitude ? toInt16(*amplitude) : std::nullopt;
    if (!a)
        return plan;
    const std::optional<float> duty = boxNumber(boxes.duty);
    if (!duty)
        return plan;
    // Single-precision, as the rule computes it: 33 % gives 6.6000004, not 6.6.
    const float high = *duty / 100.0f * 20.0f;
    const std::optional<int> points = requestedSteps(boxes.periods, 2, 100);
    if (!points)
        return plan;
    plan.clears = true;
    for (int j = 0; j <= *points; j += 2) {
        const std::optional<int> x0 = multiply16(10, j);
        if (!x0)
            return plan;
        const double edge = double(float(*x0) + high);
        QPolygonF stroke { QPointF(*x0, 100), QPointF(edge, 100) };
        const std::optional<int> low = add16(*a, 110);
        const std::optional<int> x1 = add16(*x0, 20);
        if (low)
            stroke.append(QPointF(edge, *low));
        if (low && x1)
            stroke << QPointF(*x1, *low) << QPointF(*x1, 100);
        plan.strokes.append(stroke);
        if (!low || !x1)
            return plan;
    }
    return plan;
}

// Values far outside any preview (a huge amplitude) are cut back to a range the painter
// takes; inside ±32768 the segment is passed on untouched, so ordinary waves keep every pixel.
std::optional<QLineF> withinPainterRange(const QLineF &segment)
{
    constexpr double kLimit = 32768;
    const auto inside
        = [](QPointF p) { return std::fabs(p.x()) <= kLimit && std::fabs(p.y()) <= kLimit; };
    if (inside(segment.p1()) && inside(segment.p2()))
        return segment;
    // Liang–Barsky against the square ±kLimit.
    double t0 = 0, t1 = 1;
    const double dx = segment.dx(), dy = segment.dy();
    const double p[] = { -dx, dx, -dy, dy };
    const double q[] = { segment.x1() + kLimit, kLimit - segment.x1(), segment.y1() + kLimit,
        kLimit - segment.y1() };
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return std::nullopt;
    }
    return QLineF(segment.pointAt(t0), segment.pointAt(t1));
}

QPointF onPixel(QPointF p)
{
    return QPointF(roundedPoint(p));
}

} // namespace

WavePlan planWave(Waveform waveform, const WaveBoxes &boxes, double previewHeight)
{
    switch (waveform) {
    case Waveform::Sine:
        return sine(boxes, previewHeight);
    case Waveform::Square:
        return square(boxes);
    case Waveform::Triangle:
        return triangle(boxes);
    }
    return {};
}

void drawWave(Surface &preview, const WavePlan &plan)
{
    if (plan.clears)
        preview.removePicture();
    for (const QPolygonF &stroke : plan.strokes) {
        for (qsizetype i = 0; i + 1 < stroke.size(); ++i) {
            if (const auto segment = withinPainterRange(QLineF(stroke[i], stroke[i + 1])))
                preview.line(onPixel(segment->p1()), onPixel(segment->p2()));
        }
    }
}
