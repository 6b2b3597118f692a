#pragma once

#include <QString>

// quelvo-site's settings, read from its own INI file. Every key has a default, so a missing file
// or key runs the site with the defaults below. Relative paths are taken from the folder that
// holds the INI file. A value holding ";" (ODBC connection strings) must stand in double
// quotes, or the INI reader takes the rest of the line for a comment.
//
// Key (INI section/name)       Default
// [listen]
// address                      127.0.0.1          loopback only unless changed on purpose
// port                         8080               0 picks a free port (printed at start)
// [database]
// template                     sqlite:{home}/servers/ag2-{host}-{port}.sqlite
// address                      Tikedit's main server address (host,port)
// uid, pwd                     Tikedit's server login and password
// home                         the INI file's folder  (fills {home})
// timeout_seconds              10
// [keyid]
// constant                     Tikedit's keyid check constant
// tolerance_minutes            5                  clock difference accepted either way (0–30)
// [login]
// ser1, ser2                   (empty: not announced)   "[ser1:…]", "[ser2:…]" of a login
// adminlist                    (empty)            used when conf has no row
// version                      1.0                "[nowver:…]" unless conf.ver is set
// open                         true               false closes the service for everybody
// offwhy                       (empty)            reason sent when closed by this file
// [records]
// file                         quelvo-site-records.jsonl   bank notices and statistics uploads
struct SiteConfig
{
    QString configPath; // the INI file read (it may not exist)

    QString listenAddress = QStringLiteral("127.0.0.1");
    int port = 8080;

    QString databaseTemplate = QStringLiteral("sqlite:{home}/servers/ag2-{host}-{port}.sqlite");
    QString databaseAddress;
    QString databaseUid;
    QString databasePwd;
    QString databaseHome;
    int databaseTimeoutSeconds = 10;

    QString keyidConstant;
    int keyidToleranceMinutes = 5;

    QString ser1;
    QString ser2;
    QString adminlist;
    QString version = QStringLiteral("1.0");
    bool serviceOpen = true;
    QString offwhy;

    QString recordsFile;
};

inline constexpr char kSiteConfigFileName[] = "quelvo-site.ini";

// The INI file used without --config: quelvo-site.ini in the working folder when it exists,
// else the one beside the executable.
QString defaultSiteConfigPath();

// Defaults overridden by the file at path, when it exists.
SiteConfig loadSiteConfig(const QString &path);
