#include "data/sqlserver_texts.h"

#include <QByteArray>
#include <QList>

namespace {

// Positions of the "?" placeholders of sql, in order.
QList<qsizetype> placeholderPositions(const QString &sql)
{
    QList<qsizetype> positions;
    const qsizetype size = sql.size();
    qsizetype i = 0;
    // Skips to just past the closing character; a doubled closing character is part of the
    // literal ('it''s', [a]]b]).
    auto skipQuoted = [&](QChar close) {
        ++i;
        while (i < size) {
            if (sql.at(i) == close) {
                if (i + 1 < size && sql.at(i + 1) == close) {
                    i += 2;
                    continue;
                }
                ++i;
                return;
            }
            ++i;
        }
    };
    while (i < size) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) {
            skipQuoted(QLatin1Char('\''));
        } else if (c == QLatin1Char('"')) {
            skipQuoted(QLatin1Char('"'));
        } else if (c == QLatin1Char('[')) {
            skipQuoted(QLatin1Char(']'));
        } else if (c == QLatin1Char('-') && i + 1 < size && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < size && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < size && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? size : end + 2;
        } else {
            if (c == QLatin1Char('?'))
                positions << i;
            ++i;
        }
    }
    return positions;
}

QByteArray utf16LittleEndian(const QString &text)
{
    if (text.isNull())
        return QByteArray();
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        bytes[2 * i] = char(unit & 0xff);
        bytes[2 * i + 1] = char(unit >> 8);
    }
    // QByteArray(0, …) would be null, which binds as NULL: an empty text stays an empty value.
    return text.isEmpty() ? QByteArray("") : bytes;
}

} // namespace

BoundStatement withUnicodeTexts(const QString &sql, const QVariantList &binds)
{
    const QList<qsizetype> positions = placeholderPositions(sql);
    if (positions.size() != binds.size())
        return { sql, binds };
    BoundStatement statement;
    statement.binds.reserve(binds.size());
    qsizetype last = 0;
    for (qsizetype i = 0; i < binds.size(); ++i) {
        const QVariant &value = binds.at(i);
        statement.sql += QStringView(sql).mid(last, positions.at(i) - last);
        last = positions.at(i) + 1;
        if (value.metaType() != QMetaType::fromType<QString>()) {
            statement.sql += QLatin1Char('?');
            statement.binds << value;
            continue;
        }
        const QString text = value.toString();
        statement.sql += text.size() <= kShortTextUnits
            ? QLatin1String("CAST(CAST(? AS varbinary(max)) AS nvarchar(4000))")
            : QLatin1String("CAST(CAST(? AS varbinary(max)) AS nvarchar(max))");
        statement.binds << QVariant(utf16LittleEndian(text));
    }
    statement.sql += QStringView(sql).mid(last);
    return statement;
}
