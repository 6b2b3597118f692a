#include "data/home_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// Permission bits lie on some platforms (a protected program folder may look writable), so
// try to create a file there.
bool canWriteInto(const QString &folder)
{
    if (folder.isEmpty() || !QDir(folder).exists())
        return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".tikedit-write-test-XXXXXX")));
    return probe.open();
}

} // namespace

HomeFolderSources homeFolderSources(const QStringList &arguments)
{
    HomeFolderSources sources;
    // arguments[0] is the program itself.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--home") && i + 1 < arguments.size()) {
            sources.commandLine = arguments.at(i + 1);
            break;
        }
        if (argument.startsWith(QLatin1String("--home="))) {
            sources.commandLine = argument.mid(7);
            break;
        }
    }
    sources.environment = qEnvironmentVariable("TIKEDIT_HOME");
    if (QCoreApplication::instance())
        sources.executableFolder = QCoreApplication::applicationDirPath();
    sources.perUserFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return sources;
}

QString chooseHomeFolder(const HomeFolderSources &sources)
{
    if (!sources.commandLine.isEmpty())
        return sources.commandLine;
    if (!sources.environment.isEmpty())
        return sources.environment;
    if (canWriteInto(sources.executableFolder))
        return sources.executableFolder;
    return sources.perUserFolder;
}

Result<QString> prepareHomeFolder(const HomeFolderSources &sources)
{
    const QString chosen = chooseHomeFolder(sources);
    if (chosen.isEmpty())
        return Error { kErrorUnknown,
            QStringLiteral("【程序文件夹】找不到可写的程序文件夹，请用 --home 指定一个文件夹。") };
    const QString path = QDir::cleanPath(QDir(chosen).absolutePath());
    if (!QDir().mkpath(path))
        return Error { kErrorUnknown,
            QStringLiteral(
                "【程序文件夹】无法创建文件夹 %1，请检查权限或用 --home 指定另一个文件夹。")
                .arg(QDir::toNativeSeparators(path)) };
    return path;
}
