#pragma once

#include <QImage>
#include <QList>
#include <QString>

// One entry of the component list: its list text and the key of its bitmaps. The key names
// the horizontal bitmap; the key with "v" appended names the vertical one.
struct Component
{
    QString text;
    QString key;
};

// The nine components in list order, the resistor first.
const QList<Component> &components();

// The one-bit symbol bitmap of a resource name such as "r", "RV" or "Gnd" (case does not
// matter); a null image for an unknown name.
QImage symbolBitmap(const QString &key);

// The horizontal or vertical bitmap of the component at a list position.
QImage componentBitmap(int position, bool vertical);

// A white box of the stamp's size with the bitmap at its top-left corner, as the component
// window's preview shows it; the box holds the largest symbol.
QImage inStampBox(const QImage &bitmap);
