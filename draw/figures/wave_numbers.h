#pragma once

#include <QString>
#include <optional>

// The number conversions of the waveform window. The drawing rules count in 16-bit integers
// and single-precision numbers, and a conversion that fails ends the drawing, so every
// conversion here says "no number" instead of wrapping or guessing.

// The number a box holds: its whole text, blanks around it allowed, read as a
// single-precision number. Empty or non-numeric text, or a value beyond the single range,
// gives nothing.
std::optional<float> boxNumber(const QString &text);

// int(v) into a 16-bit integer: the nearest integer, halves to even; nothing when the result
// does not fit in -32768 … 32767.
std::optional<int> toInt16(double value);

// 16-bit sums and products; nothing on overflow.
std::optional<int> add16(int a, int b);
std::optional<int> multiply16(int a, int b);

// The lenient reading of the size dialog: the number the text starts with (after blanks), 0
// when it starts with anything else.
double leadingNumber(const QString &text);

// A number in its shortest decimal form, as the read-outs and the size dialog show it.
QString shortestDecimal(double value);
