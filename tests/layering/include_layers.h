#pragma once
#include <QString>
#include <QStringList>

// A folder of the programs, relative to the source root, and the folders it may include besides
// itself. The folders below it are part of it unless it is a program's root, where a new folder
// is a library of its own and has to be placed.
struct FolderLayer
{
    QString folder;
    QStringList mayInclude;
    bool withSubfolders = true;
};

// The layering as the configure writes it from the libraries' LINKS (cmake/QuelvoLayers.cmake):
// one line per folder, "folder<TAB>1|0 (subfolders belong to it)<TAB>folders it may include".
// Empty when the file cannot be read.
QList<FolderLayer> readFolderLayers(const QString &path);

// Every include in the C++ sources and Designer forms under root/{common,tikedit,draw,website}
// that breaks the layers, as "file:line: includes target (folder may include: …)"; a file in
// a folder the layering does not place is reported too. An include is looked up as the
// compiler would (the including file's folder, its program's include roots) and then in the
// other programs' roots, since a name that is not found in its own program's roots can only
// have come from another one; names found nowhere (Qt, the system, generated files) are left
// alone.
QStringList layeringViolations(const QString &root, const QList<FolderLayer> &layers);
