#pragma once

#include <QList>
#include <QPolygonF>
#include <QString>

class Surface;

enum class Waveform { Sine, Square, Triangle };

// The texts of the waveform window's boxes as the user left them.
struct WaveBoxes
{
    QString amplitude; // Text1
    QString frequency; // Text2
    QString duty; // Text3, percent of a square period spent high
    QString periods; // Text7, a count or the word "MAX"
};

// What one preview does to the preview picture: whether it is cleared first, and the
// connected strokes drawn after that, in preview pixels. A box that cannot be read, a 16-bit
// overflow or a division by zero ends the drawing where it happens, so a plan may clear and
// draw nothing, or draw only the strokes made before the failure.
struct WavePlan
{
    bool clears = false;
    QList<QPolygonF> strokes;
};

// The word in the period box that asks for the longest output.
inline constexpr char16_t kMaxPeriods[] = u"MAX";

// The drawing of the chosen waveform into a preview `previewHeight` pixels high.
//
// Sine: one pixel of x per step, 8 steps per requested period ("MAX": 900 steps), period
// previewHeight / f pixels around the middle line, positive values downwards, with the
// constant 6.28318 for 2π. It clears before reading its boxes.
// Square: 20-pixel periods, high at y = 100 for duty / 100 × 20 pixels, low at y = a + 110;
// periods + 1 of them ("MAX": 51). The frequency is not used.
// Triangle: teeth 50 / k pixels wide with k = int(int(f) / 10), from y = 90 down to
// y = a + 110; periods + 1 of them ("MAX": 51).
// Square and triangle read their boxes first and clear only when they can go on.
WavePlan planWave(Waveform waveform, const WaveBoxes &boxes, double previewHeight);

// Carries out a plan on the preview in its drawing colour and pen: the clear, then every
// stroke as segments between its points, rounded halves to even.
void drawWave(Surface &preview, const WavePlan &plan);
