#pragma once

class QSettings;
class QString;

// Readers for INI values that leave the target at its default when the key is missing or,
// for numbers, not a number.

// QSettings reads an unquoted value with commas ("host,port") as a list; it is joined back.
void readIniText(const QSettings &ini, const char *key, QString &target);
void readIniNumber(const QSettings &ini, const char *key, int &target);
