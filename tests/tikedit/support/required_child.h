#pragma once

#include <QObject>

// The control of that object name under parent; ends the test run at once when there is none,
// so a renamed control fails loudly instead of crashing on a null pointer.
template <typename T> T *requiredChild(const QObject *parent, const char *name)
{
    T *widget = parent->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}
