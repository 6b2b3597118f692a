#pragma once

#include <QStringList>

class QSettings;
class QString;

// Readers for INI values that leave the target at its default when the key is missing.

// QSettings reads an unquoted value with commas ("host,port") as a list; it is joined back.
void readIniText(const QSettings &ini, const char *key, QString &target);

// A whole number from minimum to maximum. Anything else keeps the default and adds one message
// to problems that names the key, the value, the range and the default.
void readIniNumber(const QSettings &ini, const char *key, int &target, int minimum, int maximum,
    QStringList &problems);

// The message for a value that is refused and replaced by the default (both as written in the
// file): "tikedit.ini 的设置 [section] name 的值“value”无效（why），已改用默认值 default。"
QString badIniValue(
    const char *key, const QString &value, const QString &why, const QString &fallback);
