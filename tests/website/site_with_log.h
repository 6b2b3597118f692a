#pragma once

#include <QProcess>
#include <QString>

// quelvo-site serving on a free loopback port, like SiteProcess, for tests that read the site's
// log (its standard error) once it has stopped.
//
//     SiteWithLog site;
//     QVERIFY2(site.start(ini), qPrintable(site.log()));
//     fetch(site.baseUrl(), "/ag2/login.asp?...", 10000);
//     const QString log = site.stopAndReadLog();
class SiteWithLog
{
public:
    SiteWithLog() = default;
    Q_DISABLE_COPY(SiteWithLog)
    ~SiteWithLog();

    // Starts "quelvo-site serve --config iniPath --port 0"; false when it did not come up.
    bool start(const QString &iniPath);
    QString baseUrl() const { return m_baseUrl; }
    // Ends the site and returns everything it logged.
    QString stopAndReadLog();
    // What it logged so far (after a failed start: why).
    QString log() const { return m_log; }

private:
    QProcess m_process;
    QString m_baseUrl;
    QString m_log;
};
