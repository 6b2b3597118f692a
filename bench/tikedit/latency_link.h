#pragma once

// What the PostgreSQL benchmarks share: the psqlODBC template, a connection by address, and
// latency-proxy between the benchmark and the server, which counts the client's requests.
// Header-only, because every .cpp in this folder is a benchmark program of its own.

#include "data/database.h"
#include "data/result.h"

#include <QHostAddress>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>

namespace latency_link {

inline QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

inline QString pgTemplate(const QString &database)
{
    return QStringLiteral("odbc:DRIVER={PostgreSQL Unicode};SERVER={host};PORT={port};UID={uid};"
                          "PWD={pwd};DATABASE=%1;ByteaAsLongVarBinary=1;UseServerSidePrepare=0")
        .arg(database);
}

inline Result<Connection> openPg(const QString &database, const QString &address)
{
    return Connection::open(fillTemplate(
        pgTemplate(database), { {}, address, env("QUELVO_PG_USER"), env("QUELVO_PG_PASSWORD") }));
}

inline int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// latency-proxy with delayMs each way; stop() returns its count of client chunks, about the
// number of round trips made through it.
class Proxy
{
public:
    bool start(const QString &script, int targetPort, int delayMs)
    {
        m_port = freePort();
        m_process.start(QStringLiteral("python3"),
            { script, QString::number(m_port), QStringLiteral("127.0.0.1"),
                QString::number(targetPort), QString::number(delayMs) });
        if (!m_process.waitForStarted(5000))
            return false;
        for (int i = 0; i < 100; ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, quint16(m_port));
            if (socket.waitForConnected(100))
                return true;
            QThread::msleep(50);
        }
        return false;
    }
    QString address() const { return QStringLiteral("127.0.0.1,%1").arg(m_port); }
    int stop()
    {
#ifdef Q_OS_UNIX
        // The proxy prints its count when interrupted.
        ::kill(pid_t(m_process.processId()), SIGINT);
#else
        m_process.terminate();
#endif
        m_process.waitForFinished(10000);
        const QString text = QString::fromUtf8(m_process.readAllStandardOutput());
        return text.section(QLatin1Char(':'), -1).trimmed().toInt();
    }

private:
    QProcess m_process;
    int m_port = 0;
};

} // namespace latency_link
