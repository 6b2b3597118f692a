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

void readIniNumber(const QSettings &ini, const char *key, int &target, int minimum, int maximum,
    QStringList &problems)
{
    QString text;
    readIniText(ini, key, text);
    if (text.isNull())
        return;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok && value >= minimum && value <= maximum) {
        target = value;
        return;
    }
    problems << badIniValue(key, text,
        QStringLiteral("应为 %1 到 %2 的整数").arg(minimum).arg(maximum), QString::number(target));
}

QString badIniValue(
    const char *key, const QString &value, const QString &why, const QString &fallback)
{
    const QString name = QLatin1String(key);
    const QString section = name.section(QLatin1Char('/'), 0, 0);
    return QStringLiteral("tikedit.ini 的设置 [%1] %2 的值“%3”无效（%4），已改用默认值 %5。")
        .arg(section, name.section(QLatin1Char('/'), 1), value, why, fallback);
}
