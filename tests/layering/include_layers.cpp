#include "include_layers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Include roots of each program, in the compiler's order after the file's own folder.
QStringList includeRoots(const QString &program)
{
    if (program == QLatin1String("website"))
        return { QStringLiteral("website"), QStringLiteral("tikedit"), QStringLiteral("common") };
    if (program == QLatin1String("common"))
        return { QStringLiteral("common") };
    return { program, QStringLiteral("common") };
}

const QStringList kPrograms = { QStringLiteral("common"), QStringLiteral("tikedit"),
    QStringLiteral("draw"), QStringLiteral("website") };

const FolderLayer *layerOf(const QList<FolderLayer> &layers, const QString &folder)
{
    for (const FolderLayer &layer : layers) {
        if (layer.folder == folder)
            return &layer;
    }
    for (const FolderLayer &layer : layers) {
        if (layer.withSubfolders && folder.startsWith(layer.folder + QLatin1Char('/')))
            return &layer;
    }
    return nullptr;
}

struct Include
{
    int line;
    QString name;
    bool quoted;
};

QList<Include> includesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A form names the headers of its custom widgets; the generated ui_*.h includes them.
    static const QRegularExpression form(QStringLiteral("<header[^>]*>([^<]+)</header>"));
    static const QRegularExpression source(
        QStringLiteral("^\\s*#\\s*include\\s*([\"<])([^\">]+)[\">]"));
    const bool isForm = path.endsWith(QLatin1String(".ui"));
    QList<Include> includes;
    int number = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        ++number;
        const QRegularExpressionMatch match = (isForm ? form : source).match(line);
        if (!match.hasMatch())
            continue;
        if (isForm)
            includes.append({ number, match.captured(1).trimmed(), true });
        else
            includes.append(
                { number, match.captured(2), match.captured(1) == QLatin1String("\"") });
    }
    return includes;
}

// The file an include names, relative to root; empty when no source file has that name.
QString resolve(const QString &root, const QString &fromFolder, const Include &include)
{
    const QString program = fromFolder.section(QLatin1Char('/'), 0, 0);
    QStringList folders;
    if (include.quoted)
        folders.append(fromFolder);
    folders += includeRoots(program);
    for (const QString &other : kPrograms) {
        if (!folders.contains(other))
            folders.append(other);
    }
    const QDir base(root);
    for (const QString &folder : folders) {
        const QString candidate = QDir::cleanPath(folder + QLatin1Char('/') + include.name);
        if (QFileInfo(base.filePath(candidate)).isFile())
            return candidate;
    }
    return {};
}

} // namespace

QList<FolderLayer> readFolderLayers(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<FolderLayer> layers;
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine()).chopped(1).split(u'\t');
        if (fields.size() != 3)
            continue;
        layers.append({ fields[0], fields[2].split(u' ', Qt::SkipEmptyParts), fields[1] == u"1" });
    }
    return layers;
}

QStringList layeringViolations(const QString &root, const QList<FolderLayer> &layers)
{
    QStringList violations;
    const QDir base(root);
    for (const QString &program : kPrograms) {
        QDirIterator files(base.filePath(program),
            { QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui") }, QDir::Files,
            QDirIterator::Subdirectories);
        QStringList paths;
        while (files.hasNext())
            paths.append(base.relativeFilePath(files.next()));
        paths.sort();
        for (const QString &path : paths) {
            const QString folder = QFileInfo(path).path();
            const FolderLayer *layer = layerOf(layers, folder);
            if (!layer) {
                violations.append(
                    QStringLiteral("%1: folder %2 has no place in the layering").arg(path, folder));
                continue;
            }
            for (const Include &include : includesOf(base.filePath(path))) {
                const QString target = resolve(root, folder, include);
                if (target.isEmpty())
                    continue;
                const QString targetFolder = QFileInfo(target).path();
                const FolderLayer *targetLayer = layerOf(layers, targetFolder);
                if (targetLayer == layer
                    || (targetLayer && layer->mayInclude.contains(targetLayer->folder)))
                    continue;
                violations.append(QStringLiteral("%1:%2: includes %3 (%4 may include: %5)")
                                      .arg(path)
                                      .arg(include.line)
                                      .arg(target, layer->folder,
                                          layer->mayInclude.isEmpty()
                                              ? QStringLiteral("nothing of ours")
                                              : layer->mayInclude.join(QLatin1String(", "))));
            }
        }
    }
    return violations;
}
