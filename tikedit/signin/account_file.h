#pragma once

#include "data/result.h"

#include <QString>

// The saved account of config.txt in the home folder: three lines "账号:", "密码:" and
// "进度:", in the ANSI code page with CR LF line ends.
struct SavedAccount
{
    QString username;
    QString userpass; // the digest, or a typed text of 30 or more characters
    QString usertimu;

    bool operator==(const SavedAccount &) const = default;
};

inline constexpr char kAccountFileName[] = "config.txt";

// Reads the lines of a saved account. Per line the first key found wins, tested in the order
// 账号, 密码, 进度; the value runs from the key to a second copy of the same key or the line's
// end; later lines overwrite earlier ones; lines without a key are skipped.
SavedAccount parseAccountText(const QString &text);

// The file content: the three lines, each ended by CR LF.
QString accountText(const SavedAccount &account);

// Reads homeFolder/config.txt; a missing or unreadable file gives empty values.
SavedAccount readAccountFile(const QString &homeFolder, const QString &codePage);

// Replaces homeFolder/config.txt (whole or not at all, readable by its owner only).
Result<void> writeAccountFile(
    const QString &homeFolder, const SavedAccount &account, const QString &codePage);
