#include "site_process.h"

#include <QFile>
#include <QRegularExpression>

SiteProcess::~SiteProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool SiteProcess::start(const QString &iniText, QString *reason)
{
#ifndef QUELVO_SITE_PATH
    *reason = QStringLiteral("quelvo-site is not part of this build");
    return false;
#else
    const QString ini = m_dir.filePath(QStringLiteral("quelvo-site.ini"));
    QFile file(ini);
    if (!file.open(QIODevice::WriteOnly)) {
        *reason = QStringLiteral("cannot write ") + ini;
        return false;
    }
    file.write(iniText.toUtf8());
    file.write("\n[records]\nfile=records.jsonl\n");
    file.close();

    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral(QUELVO_SITE_PATH),
        { QStringLiteral("--config"), ini, QStringLiteral("--port"), QStringLiteral("0"),
            QStringLiteral("serve") });
    static const QRegularExpression listening(QStringLiteral("listening on (http://[^\\s]+)"));
    QByteArray output;
    while (m_process.waitForReadyRead(10000)) {
        output += m_process.readAll();
        const auto match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            m_url = match.captured(1);
            return true;
        }
    }
    *reason = QStringLiteral("quelvo-site did not start: ") + QString::fromUtf8(output);
    return false;
#endif
}
