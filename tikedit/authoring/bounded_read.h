#pragma once

#include "data/result.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

// The bytes of a device read to its end, but never more than limit: a device, a pipe or a
// terminal reports no size beforehand (QFile::size() is 0 for them), so the limit is kept while
// reading. More bytes than limit is an error that names what was read (shown) and the limit.
Result<QByteArray> readAtMost(QIODevice &device, qint64 limit, const QString &shown);

// "64 MB", for the messages about a limit.
QString byteLimitText(qint64 limit);
