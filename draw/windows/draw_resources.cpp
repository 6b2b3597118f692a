#include "draw_resources.h"

#include <QImageReader>
#include <QPixmap>

// Q_INIT_RESOURCE declares a function of its own and so must stand outside any namespace.
static void registerResources()
{
    Q_INIT_RESOURCE(draw);
}

static void ensureResources()
{
    static const bool registered = (registerResources(), true);
    Q_UNUSED(registered);
}

// A PNG of the art, read by Qt's own PNG reader: left to guess the format, the reader would
// load every image plugin before the first window is painted.
static QImage readPng(const QString &path)
{
    ensureResources();
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QIcon toolbarIcon(const QString &name)
{
    return QIcon(
        QPixmap::fromImage(readPng(QStringLiteral(":/draw/pictures/toolbar/%1.png").arg(name))));
}

QCursor zoomCursor()
{
    return QCursor(QPixmap::fromImage(readPng(QStringLiteral(":/draw/cursor/zoom.png"))), 11, 11);
}

QImage oscilloscopePicture()
{
    return readPng(QStringLiteral(":/draw/pictures/oscilloscope.png"));
}

QImage landscapePicture()
{
    ensureResources();
    return QImage(QStringLiteral(":/draw/pictures/landscape.jpg"));
}
