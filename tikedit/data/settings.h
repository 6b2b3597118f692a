#pragma once

#include <QString>
#include <QStringList>

// The build's configuration values. Every value has a compiled default and may be overridden by
// `tikedit.ini` in the home folder (QSettings INI format). The program only reads that file.
//
// Key (INI section/name)          Default
// [servers]
// main_host                       ag2-main.quelvo.cn
// main_port                       25159
// backup_host                     ag2-backup.quelvo.cn
// backup_port                     18768
// sync_port1                      52641   first raw address listed by the sync window
// sync_port2                      36109   second raw address listed by the sync window
// login                           sa
// password                        736
// [database]
// local                           sqlite:{home}/anguidb.sqlite
// server                          odbc:DRIVER={FreeTDS};SERVER={host},{port};UID={uid};PWD={pwd};
//                                 DATABASE=ag2;TDS_Version=7.4;ClientCharset=UTF-8
//                                 (one line in the file; see "Connection templates" below)
// statement_timeout_seconds       30                     longest wait for one server statement
// [website]
// url                             http://www.quelvo.cn   base of every request, no trailing /
// host                            host part of url       shown in messages ("登录到…官网")
// keyid_constant                  7391                   four decimal digits mixed into keyid
// timeout_seconds                 30                     HTTP fetch time-out
// shop_url                        https://velmora.taobao.com
// [service]
// operator_contact                13800138000            shown when the service is closed
// buypass                         quelvo                 purchase word of every new bank
// closed_bypass_account           甲乙丙                 the one account a closed service admits
// ansi_code_page                  GBK                    "ANSI" code page of text files and MD5
//
// Values holding ";" or "," (connection templates) must be written in double quotes: QSettings
// ends an unquoted value at ";" and splits it at ",".
//
// Connection templates: "sqlite:PATH" opens a SQLite file, "odbc:CONNECTION STRING" goes
// through the ODBC driver manager. Placeholders {home} (home folder), {address} (host,port as
// chosen by the server list), {host}, {port} (its two halves; port 1433 when the address has
// none), {uid} and {pwd} (login and password above) are filled in before opening.
// A FreeTDS template gets ";Encryption=require" unless it sets Encryption itself (FreeTDS then
// refuses a server that declines TLS instead of sending the login in clear; the server needs a
// certificate, see the README; "Encryption=off" in the template turns it off), and
// ";Timeout=<statement_timeout_seconds>" unless it sets Timeout.
// PostgreSQL through psqlODBC:
//   odbc:DRIVER={PostgreSQL Unicode};SERVER={host};PORT={port};UID={uid};PWD={pwd};
//   DATABASE=ag2;ByteaAsLongVarBinary=1;UseServerSidePrepare=0;Protocol=7.4-1
// (bytea read as bytes; one round trip a statement; "-1": a failed statement fails its
// transaction instead of psqlODBC wrapping every statement in SAVEPOINT/RELEASE)
// A demo with SQLite files standing in for servers: sqlite:{home}/servers/ag2-{host}-{port}.sqlite
struct Settings
{
    QString homeFolder; // the folder the settings were loaded from ({home} in templates)

    QString mainHost = QStringLiteral("ag2-main.quelvo.cn");
    int mainPort = 25159;
    QString backupHost = QStringLiteral("ag2-backup.quelvo.cn");
    int backupPort = 18768;
    int syncPort1 = 52641;
    int syncPort2 = 36109;
    QString serverLogin = QStringLiteral("sa");
    QString serverPassword = QStringLiteral("736");

    QString localTemplate = QStringLiteral("sqlite:{home}/anguidb.sqlite");
    QString serverTemplate = QStringLiteral(
        "odbc:DRIVER={FreeTDS};SERVER={host},{port};UID={uid};PWD={pwd};DATABASE=ag2;"
        "TDS_Version=7.4;ClientCharset=UTF-8");

    QString websiteUrl = QStringLiteral("http://www.quelvo.cn");
    QString websiteHost = QStringLiteral("www.quelvo.cn");
    QString keyidConstant = QStringLiteral("7391");
    int httpTimeoutSeconds = 30;
    QString shopUrl = QStringLiteral("https://velmora.taobao.com");

    QString operatorContact = QStringLiteral("13800138000");
    QString buypass = QStringLiteral("quelvo");
    QString closedBypassAccount = QStringLiteral("甲乙丙");
    QString ansiCodePage = QStringLiteral("GBK");
    int statementTimeoutSeconds = 30;

    // One message per refused value of tikedit.ini (naming its key and value); the login
    // window shows them at start.
    QStringList problems;

    // "main host,main port": the start-up address of download1 and download2.
    QString mainAddress() const;
    // "backup host,backup port": the start-up address of download3 and download4.
    QString backupAddress() const;
};

// The name of the settings file inside the home folder.
inline constexpr char kSettingsFileName[] = "tikedit.ini";

// Compiled defaults overridden by homeFolder/tikedit.ini when it exists. Missing keys keep their
// default; a number out of its range (ports 1-65535, waits 1-3600 s), a template without
// "sqlite:" or "odbc:", a website URL that is not http(s), a keyid constant that is not four
// digits keep the default and add a message to problems. An unknown code page is kept and
// reported (config.txt is then neither read nor written). The result remembers homeFolder.
Settings loadSettings(const QString &homeFolder);
