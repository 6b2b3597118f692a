#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The reference website quelvo-site, started on a free loopback port with its own settings
// file and stopped when the object goes.
class SiteProcess
{
public:
    SiteProcess() = default;
    ~SiteProcess();
    Q_DISABLE_COPY(SiteProcess)

    // Writes iniText as the site's settings (a [listen] port of 0 and a records file in a
    // temporary folder are added) and starts it. False with a reason when it does not come up.
    bool start(const QString &iniText, QString *reason);
    // "http://127.0.0.1:PORT" once started.
    QString url() const { return m_url; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_url;
};
