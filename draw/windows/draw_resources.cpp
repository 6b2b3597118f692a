#include "draw_resources.h"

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

QIcon toolbarIcon(const QString &name)
{
    ensureResources();
    return QIcon(QStringLiteral(":/draw/pictures/toolbar/%1.png").arg(name));
}

QCursor zoomCursor()
{
    ensureResources();
    return QCursor(QPixmap(QStringLiteral(":/draw/cursor/zoom.png")), 11, 11);
}

QImage oscilloscopePicture()
{
    ensureResources();
    return QImage(QStringLiteral(":/draw/pictures/oscilloscope.png"));
}

QImage landscapePicture()
{
    ensureResources();
    return QImage(QStringLiteral(":/draw/pictures/landscape.jpg"));
}
