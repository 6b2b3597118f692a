#include "signin/account_file.h"

#include "data/text_codec.h"
#include "files/atomic_write.h"

#include <QDir>
#include <QFile>

namespace {

const QString kNameKey = QStringLiteral("账号:");
const QString kPassKey = QStringLiteral("密码:");
const QString kProgressKey = QStringLiteral("进度:");

QString valueAfter(const QString &line, const QString &key)
{
    const qsizetype start = line.indexOf(key) + key.size();
    const qsizetype end = line.indexOf(key, start);
    return end < 0 ? line.mid(start) : line.mid(start, end - start);
}

QString accountPath(const QString &homeFolder)
{
    return QDir(homeFolder).filePath(QString::fromLatin1(kAccountFileName));
}

} // namespace

SavedAccount parseAccountText(const QString &text)
{
    SavedAccount account;
    for (const QString &line : splitLines(text)) {
        if (line.contains(kNameKey))
            account.username = valueAfter(line, kNameKey);
        else if (line.contains(kPassKey))
            account.userpass = valueAfter(line, kPassKey);
        else if (line.contains(kProgressKey))
            account.usertimu = valueAfter(line, kProgressKey);
    }
    return account;
}

QString accountText(const SavedAccount &account)
{
    return joinCrLf({ kNameKey + account.username, kPassKey + account.userpass,
        kProgressKey + account.usertimu });
}

SavedAccount readAccountFile(const QString &homeFolder, const QString &codePage)
{
    QFile file(accountPath(homeFolder));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseAccountText(decodeAnsi(file.readAll(), codePage));
}

Result<void> writeAccountFile(
    const QString &homeFolder, const SavedAccount &account, const QString &codePage)
{
    QString error;
    if (!writeFileAtomically(accountPath(homeFolder), encodeAnsi(accountText(account), codePage),
            &error, FileAccess::OwnerOnly))
        return Error { kErrorUnknown, error };
    return {};
}
