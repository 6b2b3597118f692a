#pragma once

#include <QByteArray>
#include <QString>

enum class FileAccess {
    Default, // the platform's usual permissions
    OwnerOnly, // readable and writable by the owner only (saved accounts)
};

// Writes the whole file or nothing (QSaveFile, unbuffered, every byte checked before the old
// file is replaced): a failed or short write leaves any old file intact.
// False on failure, with a text in error (when given) that names the file and the reason.
[[nodiscard]] bool writeFileAtomically(const QString &path, const QByteArray &bytes,
    QString *error = nullptr, FileAccess access = FileAccess::Default);
