#include "sqlite_home_fixture.h"

#include "data/schema.h"

#include <QFile>
#include <QSettings>

QString SqliteHome::serverTemplate()
{
    return QStringLiteral("sqlite:{home}/servers/ag2-{host}-{port}.sqlite");
}

void SqliteHome::writeIni(const QString &contents) const
{
    QFile file(filePath(QLatin1String(kSettingsFileName)));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(contents.toUtf8());
}

Settings SqliteHome::settings() const
{
    Settings settings = loadSettings(path());
    const QSettings ini(filePath(QLatin1String(kSettingsFileName)), QSettings::IniFormat);
    if (!ini.contains(QStringLiteral("database/server")))
        settings.serverTemplate = serverTemplate();
    return settings;
}

Result<Connection> SqliteHome::openLocal() const
{
    return ::openLocal(settings());
}

Result<Connection> SqliteHome::createServer(const QString &address) const
{
    const Settings current = settings();
    TemplateValues values { path(), address, current.serverLogin, current.serverPassword };
    OpenOptions options;
    options.createSqliteFile = true;
    Result<Connection> server = Connection::open(fillTemplate(serverTemplate(), values), options);
    if (!server)
        return server;
    if (Result<void> schema = applySchema(*server); !schema)
        return schema.error();
    return server;
}
