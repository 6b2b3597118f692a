#pragma once

#include <QSize>
#include <QString>
#include <optional>

class Surface;

// The largest side the size dialog gives the waveform preview: enough for any canvas, small
// enough that the picture can always be allocated.
inline constexpr int kMaxWaveSide = 10000;

// The new preview size from the size dialog's boxes, read leniently (text that does not start
// with a number reads as 0) and rounded halves to even. Nothing when a side is not between 1
// and kMaxWaveSide pixels: a picture of no pixels could never be drawn on again.
std::optional<QSize> waveSize(const QString &heightText, const QString &widthText);

// Stretches what the preview shows to `size` and makes the result the preview's picture, so
// later previews draw into the new size. Shrinking keeps thin dark lines. False, with the
// preview as it was, when the memory for the new size cannot be had.
[[nodiscard]] bool stretchPreview(Surface &preview, QSize size);
