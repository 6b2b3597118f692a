#include "site_with_log.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

SiteWithLog::~SiteWithLog()
{
    stopAndReadLog();
}

bool SiteWithLog::start(const QString &iniPath)
{
    m_process.start(QStringLiteral(QUELVO_SITE_PATH),
        { QStringLiteral("serve"), QStringLiteral("--config"), iniPath, QStringLiteral("--port"),
            QStringLiteral("0") });
    static const QRegularExpression listening(QStringLiteral("listening on (http://\\S+)"));
    QByteArray output;
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        m_process.waitForReadyRead(200);
        output += m_process.readAllStandardOutput();
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            m_baseUrl = match.captured(1);
            return true;
        }
    }
    m_log = QString::fromUtf8(output + m_process.readAllStandardError());
    return false;
}

QString SiteWithLog::stopAndReadLog()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
        m_log += QString::fromUtf8(m_process.readAllStandardError());
    }
    return m_log;
}
