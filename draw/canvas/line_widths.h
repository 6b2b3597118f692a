#pragma once

#include <QStringList>

// The 112 entries of the line-width list; the pen width of position p is p + 1.
const QStringList &lineWidthEntries();
