#pragma once

#include <QString>

// Percent-encodes every UTF-16 unit of 128 or more as its UTF-8 bytes (upper-case hex); ASCII
// is copied unchanged. Each unit is encoded on its own, so a surrogate pair gives two
// three-byte groups. This is the encoding the website's peers have always sent.
QString utf8Encode(const QString &text);

// The form every query value takes on its way to the website: utf8Encode, plus percent escapes
// for the ASCII characters that would otherwise change the query ("%", "&", "=", "+", "#",
// space and control characters), so a value such as "C++ & 数学#1" arrives as itself. A valid
// surrogate pair becomes the four UTF-8 bytes of its character, which standard servers decode;
// the two three-byte groups of utf8Encode would arrive as replacement characters.
QString encodeQueryValue(const QString &text);
