#include "sync/match_key.h"

namespace {

QString asciiLower(const QString &text)
{
    QString lowered = text;
    for (QChar &c : lowered) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return lowered;
}

} // namespace

QString matchKey(const QVariant &value, Dialect dialect, KeyCompare compare)
{
    const QString text = value.isNull() ? QString(QLatin1String("")) : value.toString();
    switch (dialect) {
    case Dialect::Sqlite:
        return compare == KeyCompare::Like ? asciiLower(text) : text;
    case Dialect::SqlServer:
    case Dialect::Access:
        return text.toCaseFolded();
    case Dialect::PostgreSql:
    case Dialect::Unknown:
        break;
    }
    return text;
}

QString joinKey(const QStringList &parts)
{
    QString joined;
    for (const QString &part : parts)
        joined += QString::number(part.size()) + QLatin1Char(':') + part;
    return joined;
}
