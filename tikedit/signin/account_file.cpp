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

// The file holds three short lines; anything larger is not ours and is not read whole.
constexpr qint64 kLargestAccountFile = 64 * 1024;

// A line end inside a value (a bank name pasted with CR LF) would start a line of its own, and
// a key inside a value would make its line read as that key's: either way the next start would
// load another account. Line ends go; a key's colon becomes the full-width one.
QString oneLine(QString value)
{
    value.remove(QLatin1Char('\r'));
    value.remove(QLatin1Char('\n'));
    for (const QString &key : { kNameKey, kPassKey, kProgressKey })
        value.replace(key, key.chopped(1) + QStringLiteral("："));
    return value;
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
    return joinCrLf({ kNameKey + oneLine(account.username), kPassKey + oneLine(account.userpass),
        kProgressKey + oneLine(account.usertimu) });
}

SavedAccount readAccountFile(const QString &homeFolder, const QString &codePage, QString *problem)
{
    const auto report = [problem](const QString &text) {
        if (problem)
            *problem = text;
        return SavedAccount {};
    };
    QFile file(accountPath(homeFolder));
    if (!file.exists())
        return {};
    if (!isAnsiCodePageUsable(codePage))
        return report(unknownCodePageMessage(codePage));
    if (!file.open(QIODevice::ReadOnly))
        return report(
            QStringLiteral("【账号文件无法读取】%1：%2。请检查文件的权限，或删除它后重新登录。")
                .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
    const QByteArray bytes = file.read(kLargestAccountFile + 1);
    if (bytes.size() > kLargestAccountFile)
        return report(
            QStringLiteral("【账号文件过大】%1 超过 64 KB，不是本软件保存的账号文件，没有读取。"
                           "请删除或改名该文件后重新登录。")
                .arg(QDir::toNativeSeparators(file.fileName())));
    return parseAccountText(decodeAnsi(bytes, codePage));
}

Result<void> writeAccountFile(
    const QString &homeFolder, const SavedAccount &account, const QString &codePage)
{
    if (!isAnsiCodePageUsable(codePage))
        return Error { kErrorUnknown,
            QStringLiteral("tikedit.ini 的设置 [service] ansi_code_page 的代码页“%1”无法识别，"
                           "请改正该设置（例如 GBK）")
                .arg(codePage) };
    QString error;
    if (!writeFileAtomically(accountPath(homeFolder), encodeAnsi(accountText(account), codePage),
            &error, FileAccess::OwnerOnly))
        return Error { kErrorUnknown, error };
    return {};
}
