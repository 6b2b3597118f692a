#include "size_entry.h"

#include "canvas_size.h"
#include "surface.h"

std::optional<SizeEntry> parseSizeEntry(const QString &width, const QString &height)
{
    bool widthOk = false, heightOk = false;
    const double w = width.trimmed().toDouble(&widthOk);
    const double h = height.trimmed().toDouble(&heightOk);
    if (!heightOk || !widthOk)
        return std::nullopt;
    if (roundHalfEven(h) < 1 || roundHalfEven(w) < 1 || h > kLargestCanvasSide
        || w > kLargestCanvasSide)
        return std::nullopt;
    return SizeEntry { w, h };
}
