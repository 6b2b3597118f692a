#pragma once

#include <QString>

#include <optional>

// The numbers typed into a size dialog's width and height boxes, or nothing when one of them
// is not a number or not a size the canvas can take.
struct SizeEntry
{
    double width;
    double height;
};
std::optional<SizeEntry> parseSizeEntry(const QString &width, const QString &height);
