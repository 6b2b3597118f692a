#pragma once

#include "data/result.h"

#include <QString>

// The saved account of config.txt in the home folder: three lines "账号:", "密码:" and
// "进度:", in the ANSI code page with CR LF line ends.
struct SavedAccount
{
    QString username;
    QString userpass; // the password digest
    QString usertimu;

    bool operator==(const SavedAccount &) const = default;
};

inline constexpr char kAccountFileName[] = "config.txt";

// Reads the lines of a saved account. Per line the first key found wins, tested in the order
// 账号, 密码, 进度; the value runs from the key to a second copy of the same key or the line's
// end; later lines overwrite earlier ones; lines without a key are skipped.
SavedAccount parseAccountText(const QString &text);

// The file content: the three lines, each ended by CR LF. CR and LF inside a value are dropped
// and a key inside a value gets a full-width colon, so every value stays in its own line.
QString accountText(const SavedAccount &account);

// Reads homeFolder/config.txt; a missing file gives empty values. So does a file that cannot be
// read, one over 64 KB (not read at all) or an unknown code page, with a message in problem.
SavedAccount readAccountFile(
    const QString &homeFolder, const QString &codePage, QString *problem = nullptr);

// Replaces homeFolder/config.txt (whole or not at all, readable by its owner only). An unknown
// code page writes nothing and is an error: the file would be unreadable once it is put right.
Result<void> writeAccountFile(
    const QString &homeFolder, const SavedAccount &account, const QString &codePage);
