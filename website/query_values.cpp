#include "query_values.h"

#include <QUrl>

namespace {

QString decodeComponent(QByteArray bytes)
{
    bytes.replace('+', ' ');
    return QUrl::fromPercentEncoding(bytes);
}

} // namespace

QueryValues decodeQuery(const QByteArray &rawQuery)
{
    QueryValues values;
    for (const QByteArray &pair : rawQuery.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0)
            values.append({ decodeComponent(pair), QString() });
        else
            values.append(
                { decodeComponent(pair.left(equals)), decodeComponent(pair.mid(equals + 1)) });
    }
    return values;
}

QString queryValue(const QueryValues &values, const QString &key)
{
    for (const auto &[name, value] : values) {
        if (name == key)
            return value;
    }
    return {};
}
