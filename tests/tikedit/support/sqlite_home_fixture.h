#pragma once

#include "data/database.h"
#include "data/result.h"
#include "data/settings.h"

#include <QString>
#include <QTemporaryDir>

// A temporary home folder (removed at the end) whose servers are SQLite files, as in the
// demo: the server template is sqlite:{home}/servers/ag2-{host}-{port}.sqlite, so two
// addresses are two servers. Nothing exists until asked for:
//
//     SqliteHome home;
//     home.writeIni("[website]\nurl=http://127.0.0.1:8080\n");   // optional tikedit.ini
//     Result<Connection> local = home.openLocal();               // anguidb.sqlite + schema
//     Result<Connection> server = home.createServer("127.0.0.1,1433");
//     Settings settings = home.settings();                       // what Tikedit would load
class SqliteHome
{
public:
    // The server template that makes each address its own SQLite file under {home}/servers.
    static QString serverTemplate();

    // True when the temporary folder could be made.
    bool isValid() const { return m_dir.isValid(); }
    // The home folder.
    QString path() const { return m_dir.path(); }
    // A path inside the home folder.
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Writes tikedit.ini (UTF-8) into the home folder, replacing an earlier one.
    void writeIni(const QString &contents) const;
    // loadSettings(path()) with serverTemplate() unless tikedit.ini names another server
    // template.
    Settings settings() const;
    // The local database of the home folder, created with the schema on first use.
    Result<Connection> openLocal() const;
    // Creates (or opens) the server file for address and applies the schema to it.
    Result<Connection> createServer(const QString &address) const;

private:
    QTemporaryDir m_dir;
};
