#include "site_process.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>

SiteProcess::~SiteProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool SiteProcess::start(const QString &iniPath, SiteLog log)
{
    if (log == SiteLog::Discarded)
        m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(QStringLiteral(QUELVO_SITE_PATH),
        { QStringLiteral("serve"), QStringLiteral("--config"), iniPath, QStringLiteral("--port"),
            QStringLiteral("0") });
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return false;
    }
    static const QRegularExpression listening(QStringLiteral("listening on (http://\\S+)"));
    QByteArray output;
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(200);
        output += m_process.readAllStandardOutput();
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            m_baseUrl = match.captured(1);
            return true;
        }
    }
    m_error = QString::fromUtf8(output + m_process.readAllStandardError());
    return false;
}

QString SiteProcess::stopAndReadLog()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    return QString::fromUtf8(m_process.readAllStandardError());
}

SiteCommand runSiteCommand(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(QUELVO_SITE_PATH), arguments);
    SiteCommand result;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("quelvo-site did not finish");
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

bool writeTextFile(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(text.toUtf8()) == text.toUtf8().size();
}
