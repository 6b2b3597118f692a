#pragma once

#include <QString>
#include <QVariantList>

// Texts reach SQL Server as UTF-16 whatever the ODBC driver does with a QString. Qt's ODBC driver
// turns Unicode off for FreeTDS and binds every QString as SQL_C_CHAR, which FreeTDS declares
// VARCHAR in the database's code page: characters outside it (𠮷, emoji on a Chinese_PRC
// database; all Chinese on a Latin1 one) are lost or refused. On Microsoft's driver Qt binds a
// QString over 127 characters as SQL_WLONGVARCHAR, which the server sees as ntext (refused by "="
// and by _SC/_UTF8 collations). Bytes go through both drivers untouched, and varbinary →
// nvarchar is exact, so each text travels as its UTF-16LE bytes and its placeholder converts it
// back on the server.

// One statement with the values to bind to it in order.
struct BoundStatement
{
    QString sql;
    QVariantList binds;
};

// Texts of up to this many UTF-16 units are cast to nvarchar(4000), which compares with a key
// column without keeping the server from its index; longer ones to nvarchar(max).
inline constexpr qsizetype kShortTextUnits = 4000;

// The statement for SQL Server: every QString value becomes its UTF-16LE bytes (a null QString a
// null QByteArray) and its "?" becomes
// CAST(CAST(? AS varbinary(max)) AS nvarchar(4000)) (nvarchar(max) for a longer text). The
// inner cast is for drivers that send long binaries as image, which converts to varbinary but
// not to nvarchar. Other values and their "?" stay as they are. A "?" inside a quoted literal,
// a bracketed or quoted name or a comment is no placeholder. When the placeholders and the values
// do not pair up, the statement is returned unchanged (the driver then reports the mismatch).
BoundStatement withUnicodeTexts(const QString &sql, const QVariantList &binds);
