#include "duplicates/index_file.h"

#include "data/database.h"
#include "data/settings.h"
#include "duplicates/duplicate_index.h"

#include <QDir>

QString duplicateIndexFile(const Settings &settings)
{
    const QString filled
        = fillTemplate(settings.localTemplate, { settings.homeFolder, {}, {}, {} });
    const QLatin1String sqlite("sqlite:");
    if (filled.startsWith(sqlite, Qt::CaseInsensitive))
        return DuplicateIndex::fileBeside(filled.mid(sqlite.size()));
    return QDir(settings.homeFolder).filePath(QStringLiteral("anguidb.duplicates.sqlite"));
}
