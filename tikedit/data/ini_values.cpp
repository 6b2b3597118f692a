#include "data/ini_values.h"

#include <QSettings>
#include <QStringList>

void readIniText(const QSettings &ini, const char *key, QString &target)
{
    const QVariant value = ini.value(QLatin1String(key));
    if (!value.isValid())
        return;
    target = value.metaType().id() == QMetaType::QStringList
        ? value.toStringList().join(QLatin1Char(','))
        : value.toString();
}

void readIniNumber(const QSettings &ini, const char *key, int &target)
{
    bool ok = false;
    const int value = ini.value(QLatin1String(key)).toString().trimmed().toInt(&ok);
    if (ok)
        target = value;
}
