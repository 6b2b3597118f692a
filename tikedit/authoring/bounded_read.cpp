#include "authoring/bounded_read.h"

namespace {

constexpr qint64 kChunkBytes = 1024 * 1024;

Error tooBig(const QString &shown, qint64 limit)
{
    return { kErrorUnknown,
        QStringLiteral(
            "%1 超过 %2，不是一份试卷或一段题目文字，没有读取。请检查给出的是不是要读的文件。")
            .arg(shown, byteLimitText(limit)) };
}

} // namespace

QString byteLimitText(qint64 limit)
{
    return QStringLiteral("%1 MB").arg(limit / (1024 * 1024));
}

Result<QByteArray> readAtMost(QIODevice &device, qint64 limit, const QString &shown)
{
    // A regular file tells its size: refuse it before reading a byte.
    if (!device.isSequential() && device.size() > limit)
        return tooBig(shown, limit);
    QByteArray bytes;
    for (;;) {
        const qint64 room = limit + 1 - bytes.size();
        const qsizetype before = bytes.size();
        bytes.resize(before + qsizetype(qMin(kChunkBytes, room)));
        const qint64 got = device.read(bytes.data() + before, bytes.size() - before);
        if (got < 0) {
            return Error { kErrorUnknown,
                QStringLiteral("%1 读取出错：%2。").arg(shown, device.errorString()) };
        }
        bytes.resize(before + qsizetype(got));
        if (bytes.size() > limit)
            return tooBig(shown, limit);
        // A file, a pipe or a terminal blocks in read() until bytes come; 0 is their end.
        if (got == 0)
            break;
    }
    return bytes;
}
