#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// What becomes of the site's log (its standard error).
enum class SiteLog {
    Kept, // read by stopAndReadLog(), and after a failed start part of error()
    // Thrown away as the site writes it, for load: reading it would cost the client's time.
    Discarded,
};

// quelvo-site serving on a free loopback port for one test; stopped when destroyed.
//
//     SiteProcess site;
//     QVERIFY2(site.start(ini), qPrintable(site.error()));
//     fetch(site.baseUrl(), "/ag2/login.asp?...", 10000);
//     const QString log = site.stopAndReadLog();
class SiteProcess
{
public:
    SiteProcess() = default;
    SiteProcess(const SiteProcess &) = delete;
    SiteProcess &operator=(const SiteProcess &) = delete;
    ~SiteProcess();

    // Starts "quelvo-site serve --config iniPath --port 0" and waits until it listens.
    // False (with the reason in error()) when it did not come up.
    bool start(const QString &iniPath, SiteLog log = SiteLog::Kept);
    // "http://127.0.0.1:PORT", the base for fetch.
    QString baseUrl() const { return m_baseUrl; }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    QString error() const { return m_error; }
    // Ends the site as a service manager does (so it finishes its log) and returns what it
    // logged since it came up.
    QString stopAndReadLog();

private:
    QProcess m_process;
    QString m_baseUrl;
    QString m_error;
};

// The result of one quelvo-site command run to its end.
struct SiteCommand
{
    int exitCode = -1;
    QString out;
    QString err;
};

SiteCommand runSiteCommand(const QStringList &arguments);

// Writes an INI file as a person would type it (UTF-8, values unquoted).
bool writeTextFile(const QString &path, const QString &text);
