#pragma once

#include <QString>
#include <QStringList>

// quelvo-site's settings, read from its own INI file. Every key has a default, so a missing file
// or key runs the site with the defaults below. Relative paths are taken from the folder that
// holds the INI file. A value holding ";" (ODBC connection strings) must stand in double
// quotes, or the INI reader takes the rest of the line for a comment. A value out of its range
// is reported (see SiteConfig::problems) and the default is used.
//
// Key (INI section/name)       Default
// [listen]
// address                      127.0.0.1          loopback only unless changed on purpose
// port                         8080               0 picks a free port (printed at start)
// idle_timeout_seconds         30                 a connection silent this long is closed
// request_timeout_seconds      10                 a request must arrive whole within this time of
//                                                 its connection opening (or of the previous
//                                                 reply on a kept connection), or it is closed
// max_connections              512                further clients wait until a place frees
// threads                      2                  threads that accept, parse and reply
// [database]
// template                     sqlite:{home}/servers/ag2-{host}-{port}.sqlite
// address                      Tikedit's main server address (host,port)
// uid                          Tikedit's server login
// pwd                          Tikedit's server password; QUELVO_SITE_DATABASE_PWD overrides it
// home                         the INI file's folder  (fills {home})
// timeout_seconds              5                  wait for the server to connect
// statement_timeout_seconds    5                  longest run of one database call, a lock wait
//                                                 included (SQLite too): a login that waits
//                                                 longer is answered "database unreachable"
//                                                 and logged, well within Tikedit's 30 s
// workers                      number of processor cores: threads that each keep one
//                              connection open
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
// max_kilobytes                65536              the file is rotated before it grows past this
// keep                         5                  rotated files kept (file.1 is the newest)
struct SiteConfig
{
    QString configPath; // the INI file read (it may not exist)

    QString listenAddress = QStringLiteral("127.0.0.1");
    int port = 8080;
    int idleTimeoutSeconds = 30;
    int requestTimeoutSeconds = 10;
    int maxConnections = 512;
    int httpThreads = 2;

    QString databaseTemplate = QStringLiteral("sqlite:{home}/servers/ag2-{host}-{port}.sqlite");
    QString databaseAddress;
    QString databaseUid;
    QString databasePwd;
    QString databaseHome;
    int databaseTimeoutSeconds = 5;
    int statementTimeoutSeconds = 5;
    int workers = 1;

    QString keyidConstant;
    int keyidToleranceMinutes = 5;

    QString ser1;
    QString ser2;
    QString adminlist;
    QString version = QStringLiteral("1.0");
    bool serviceOpen = true;
    QString offwhy;

    QString recordsFile;
    int recordsMaxKilobytes = 64 * 1024;
    int recordsKeep = 5;

    // One message per value that was refused (its default is used instead).
    QStringList problems;
};

inline constexpr char kSiteConfigFileName[] = "quelvo-site.ini";
// Overrides [database] pwd, so the password need not stand in a file or on a command line.
inline constexpr char kDatabasePwdVariable[] = "QUELVO_SITE_DATABASE_PWD";

// The INI file used without --config: quelvo-site.ini in the working folder when it exists,
// else the one beside the executable.
QString defaultSiteConfigPath();

// Defaults overridden by the file at path, when it exists, and then by the environment.
SiteConfig loadSiteConfig(const QString &path);
