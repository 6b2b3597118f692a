#include "wave_resize.h"

#include "canvas/surface.h"
#include "wave_numbers.h"

#include <cmath>

namespace {

std::optional<int> side(const QString &text)
{
    const double value = std::nearbyint(leadingNumber(text));
    if (value < 1 || value > kMaxWaveSide)
        return std::nullopt;
    return int(value);
}

} // namespace

std::optional<QSize> waveSize(const QString &heightText, const QString &widthText)
{
    const std::optional<int> height = side(heightText);
    const std::optional<int> width = side(widthText);
    if (!height || !width)
        return std::nullopt;
    return QSize(*width, *height);
}

bool stretchPreview(Surface &preview, QSize size)
{
    Surface copy(size);
    if (copy.size() != size)
        return false;
    copy.stretchCopy(preview.image(), preview.rect(), QRect(QPoint(0, 0), size));
    if (!preview.resize(size))
        return false;
    preview.setPicture(copy.image());
    return true;
}
