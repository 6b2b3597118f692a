#pragma once

#include <QSize>

// The component stamp as it hangs under the pointer.

// Half the stamp's size: the stamp's top-left corner is this many pixels left of and above
// the pointer.
constexpr int kStampOffset = 50;
// The stamp's least size, that of the component window's preview box.
constexpr QSize kStampSize { 95, 95 };
