#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The values of a query string in the order sent, decoded the way form servers do: "+" is a
// space, percent escapes are UTF-8 (invalid bytes become U+FFFD), a key without "=" has the
// empty value.
using QueryValues = QList<QPair<QString, QString>>;

QueryValues decodeQuery(const QByteArray &rawQuery);

// The first value of key (exact, case-sensitive), the empty text when absent.
QString queryValue(const QueryValues &values, const QString &key);
