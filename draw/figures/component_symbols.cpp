#include "component_symbols.h"

#include "canvas/stamp_geometry.h"
#include "canvas/surface.h"

// The bitmaps are compiled into the static figures library; registering them here means no
// caller has to know that. (Q_INIT_RESOURCE must not be used inside a namespace.)
static void ensureSymbolResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(symbols);
        return true;
    }();
    Q_UNUSED(registered);
}

const QList<Component> &components()
{
    static const QList<Component> list {
        { QStringLiteral("电阻"), QStringLiteral("r") },
        { QStringLiteral("电容"), QStringLiteral("c") },
        { QStringLiteral("电感"), QStringLiteral("h") },
        { QStringLiteral("二极管"), QStringLiteral("d") },
        { QStringLiteral("PNP"), QStringLiteral("pnp") },
        { QStringLiteral("NPN"), QStringLiteral("npn") },
        { QStringLiteral("电压源"), QStringLiteral("v") },
        { QStringLiteral("电流源"), QStringLiteral("i") },
        { QStringLiteral("GND"), QStringLiteral("gnd") },
    };
    return list;
}

QImage symbolBitmap(const QString &key)
{
    ensureSymbolResources();
    const QString name = key.trimmed().toUpper();
    if (name.isEmpty() || name.contains(u'/'))
        return {};
    return QImage(QStringLiteral(":/symbols/%1.bmp").arg(name));
}

QImage componentBitmap(int position, bool vertical)
{
    if (position < 0 || position >= components().size())
        return {};
    const QString key = components().at(position).key;
    return symbolBitmap(vertical ? key + u'v' : key);
}

QImage inStampBox(const QImage &bitmap)
{
    return onWhite(bitmap, kStampSize);
}
