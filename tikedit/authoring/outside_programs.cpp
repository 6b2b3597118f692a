#include "authoring/outside_programs.h"

#include "interaction/interaction.h"

#include <QDir>
#include <QFileInfo>

QString programPath(const QString &folder, const QString &name)
{
#ifdef Q_OS_WIN
    const QString file = name + QStringLiteral(".exe");
#else
    const QString file = name;
#endif
    return QDir::toNativeSeparators(QDir(folder).filePath(file));
}

void startDraw(const QString &folder, Interaction &interaction)
{
    const QString path = programPath(folder, kDrawProgram);
    if (!QFileInfo(path).isFile()) {
        interaction.inform(QStringLiteral(
            "没有找到画图板：%1\n请把 draw 放回 Tikedit 所在的文件夹后再点【画图板】。")
                               .arg(path));
        return;
    }
    if (!interaction.startProgram(path))
        interaction.inform(
            QStringLiteral("画图板启动失败：%1\n请检查这个文件能否运行后再试。").arg(path));
}

void startCopyFilePathTool(const QString &folder, Interaction &interaction)
{
    const QString path = programPath(folder, kCopyFilePathProgram);
    if (QFileInfo(path).isFile())
        interaction.startProgram(path);
}
