#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>

// draw's compiled-in art (assets/draw.qrc). The resources live in a static library, so they
// are registered on first use.
QIcon toolbarIcon(const QString &name);
// The zoom labels' magnifier cursor.
QCursor zoomCursor();
// The oscilloscope of the waveform window, 350 × 226.
QImage oscilloscopePicture();
// The landscape of the hidden display mode, 1024 × 768.
QImage landscapePicture();
