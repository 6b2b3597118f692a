#pragma once

#include "data/result.h"
#include "data/text_codec.h"

#include <QByteArray>
#include <QString>

// The text of a .txt paper: UTF-8 or UTF-16 by its byte-order mark; without one UTF-16 when it
// holds NUL bytes (the side with more of them is the high byte), UTF-8 when the bytes are valid
// UTF-8, else the ANSI code page (GBK). Bytes that are none of these (a picture, a zip file, a
// broken encoding) are an error, never garbled text.
Result<QString> decodeTextPaper(
    const QByteArray &bytes, const QString &codePage = kDefaultAnsiCodePage);
