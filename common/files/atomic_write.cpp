#include "atomic_write.h"

#include <QSaveFile>

namespace {

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// The user reads Chinese only: the likely cause comes first, the system's own words after.
QString writeFailure(const QString &path, const QString &systemText)
{
    return QStringLiteral("无法写入文件 %1。磁盘已满或没有写入权限：%2").arg(path, systemText);
}

// Unbuffered, each write reaches the file system at once, so a full disk or a file-size limit
// shows in the count written. (Through Qt's buffer, a failed flush is missed by commit() in Qt
// 6.4, and the cut temporary file would replace the good one.) A short write is repeated for
// the rest, which then fails with the system's reason.
bool writeAll(QSaveFile &file, const QByteArray &bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0)
            return false;
        written += count;
    }
    return true;
}

} // namespace

bool writeFileAtomically(
    const QString &path, const QByteArray &bytes, QString *error, FileAccess access)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(error, writeFailure(path, file.errorString()));
    if (access == FileAccess::OwnerOnly
        && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(error, QStringLiteral("无法设置文件 %1 的权限：%2").arg(path, reason));
    }
    if (!writeAll(file, bytes)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(error, writeFailure(path, reason));
    }
    if (!file.commit())
        return fail(error, writeFailure(path, file.errorString()));
    return true;
}
