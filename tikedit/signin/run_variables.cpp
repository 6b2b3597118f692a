#include "signin/run_variables.h"

#include "data/settings.h"

#include <QDir>
#include <QFileInfo>

RunVariables initialRunVariables(const Settings &settings)
{
    RunVariables run;
    run.servers = ServerList::fromSettings(settings);
    run.ser1 = run.servers.download1;
    run.mdbfold = run.ser1;
    run.online1 = 1;
    return run;
}

QString progressBank(const QString &usertimu)
{
    const qsizetype arrow = usertimu.indexOf(QStringLiteral("→"));
    return arrow < 0 ? QString() : usertimu.left(arrow);
}

bool hasLocalMarker(const QString &homeFolder)
{
    return QFileInfo::exists(QDir(homeFolder).filePath(kLocalMarkerFileName));
}
