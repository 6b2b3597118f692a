#pragma once

#include "data/result.h"

#include <QString>
#include <QStringList>

// Where the home folder may come from, in the order they are tried.
struct HomeFolderSources
{
    QString commandLine; // value of --home DIR (or --home=DIR), empty when not given
    QString environment; // TIKEDIT_HOME, empty when unset
    QString executableFolder; // folder of the running program
    QString perUserFolder; // QStandardPaths::AppDataLocation
};

// Collects the sources from the command line (QCoreApplication::arguments() form), the
// environment, the application folder and the per-user data location.
HomeFolderSources homeFolderSources(const QStringList &arguments);

// Picks the folder: --home, else TIKEDIT_HOME, else the executable's folder when writable,
// else the per-user folder. Pure: it only tests the executable's folder for writability.
QString chooseHomeFolder(const HomeFolderSources &sources);

// Chooses the folder and creates it when missing; the path is absolute and clean.
Result<QString> prepareHomeFolder(const HomeFolderSources &sources);
