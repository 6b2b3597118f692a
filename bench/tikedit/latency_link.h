#pragma once

// What the PostgreSQL benchmarks share: the server of the QUELVO_PG_* variables and
// latency-proxy beside the source tree, databases made for one run, the psqlODBC template, and
// measuring work through a fresh proxy, which counts the client's requests.
// Header-only, because every .cpp in this folder is a benchmark program of its own.

#include "data/database.h"
#include "data/query.h"
#include "data/result.h"
#include "data/schema.h"
#include "data/settings.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QThread>

#include <csignal>
#include <functional>
#include <optional>

namespace latency_link {

// Each way: a 20 ms round trip.
inline constexpr int kDelayMs = 10;

inline QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

inline QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

// Protocol=7.4-1: psqlODBC's default (7.4-2) rolls back a failed statement alone and so wraps
// every statement inside a transaction in SAVEPOINT and RELEASE (seen in the server's log with
// log_statement = all); with 1 a failure rolls back the whole transaction, which our writes do
// anyway.
inline QString pgTemplate(const QString &database)
{
    return QStringLiteral("odbc:DRIVER={PostgreSQL Unicode};SERVER={host};PORT={port};UID={uid};"
                          "PWD={pwd};DATABASE=%1;ByteaAsLongVarBinary=1;UseServerSidePrepare=0;"
                          "Protocol=7.4-1")
        .arg(database);
}

inline Result<Connection> openPg(const QString &database, const QString &address)
{
    return Connection::open(fillTemplate(
        pgTemplate(database), { {}, address, env("QUELVO_PG_USER"), env("QUELVO_PG_PASSWORD") }));
}

// Points the settings' server at database on the benchmark's PostgreSQL.
inline void useServerDatabase(Settings &settings, const QString &database)
{
    settings.serverTemplate = pgTemplate(database);
    settings.serverLogin = env("QUELVO_PG_USER");
    settings.serverPassword = env("QUELVO_PG_PASSWORD");
}

// Where the benchmark's PostgreSQL listens and the latency-proxy script to put before it.
struct Setup
{
    QString pgAddress;
    int pgPort = 0;
    QString proxyScript;
};

// From the QUELVO_PG_* variables of scripts/pg-start, and LATENCY_PROXY or
// ../shared/tools/latency-proxy beside the source tree; says on stderr what is missing.
inline std::optional<Setup> setupFromEnvironment()
{
    if (env("QUELVO_PG_HOST").isEmpty() || env("QUELVO_PG_PORT").isEmpty()) {
        QTextStream(stderr) << "set the QUELVO_PG_* variables: eval \"$(bash scripts/pg-start)\""
                            << Qt::endl;
        return std::nullopt;
    }
    QString script = env("LATENCY_PROXY");
    if (script.isEmpty())
        script = QStringLiteral(QUELVO_SOURCE_DIR "/../shared/tools/latency-proxy");
    if (!QFileInfo::exists(script)) {
        QTextStream(stderr) << "latency-proxy not found: " << script << Qt::endl;
        return std::nullopt;
    }
    return Setup { env("QUELVO_PG_HOST") + QLatin1Char(',') + env("QUELVO_PG_PORT"),
        env("QUELVO_PG_PORT").toInt(), script };
}

// Databases with the schema made for one run under one random stem, all dropped when it ends.
class ScratchDatabases
{
public:
    explicit ScratchDatabases(const Setup &setup, const QString &stem)
        : m_setup(setup)
        , m_stem(QStringLiteral("%1_%2").arg(stem).arg(
              QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')))
        , m_admin(openPg(QStringLiteral("postgres"), setup.pgAddress))
    {
        if (!m_admin)
            QTextStream(stderr) << m_admin.error().message << Qt::endl;
    }
    ScratchDatabases(const ScratchDatabases &) = delete;
    ScratchDatabases &operator=(const ScratchDatabases &) = delete;
    ~ScratchDatabases()
    {
        for (const QString &database : std::as_const(m_created))
            (void)execute(
                *m_admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
    }

    // The name of a new database, the stem and suffix, with the schema; empty on failure,
    // said on stderr.
    QString create(const QString &suffix = {})
    {
        if (!m_admin)
            return {};
        const QString database = m_stem + suffix;
        if (!execute(*m_admin,
                QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0")
                    .arg(database))) {
            QTextStream(stderr) << "CREATE DATABASE failed" << Qt::endl;
            return {};
        }
        m_created << database;
        Result<Connection> db = openPg(database, m_setup.pgAddress);
        if (!db || !applySchema(*db)) {
            QTextStream(stderr) << "schema failed" << Qt::endl;
            return {};
        }
        return database;
    }

private:
    Setup m_setup;
    QString m_stem;
    Result<Connection> m_admin;
    QStringList m_created;
};

inline int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// latency-proxy with kDelayMs each way; stop() returns its count of client chunks, about the
// number of round trips made through it.
class Proxy
{
public:
    bool start(const Setup &setup)
    {
        m_port = freePort();
        m_process.start(QStringLiteral("python3"),
            { setup.proxyScript, QString::number(m_port), QStringLiteral("127.0.0.1"),
                QString::number(setup.pgPort), QString::number(kDelayMs) });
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

struct Measured
{
    double seconds = 0;
    int roundTrips = 0;
    bool ok = false;
};

// Runs work with the address of a fresh proxy and times it; the round trips are the proxy's.
inline Measured overTheLink(
    const Setup &setup, const std::function<bool(const QString &address)> &work)
{
    Proxy proxy;
    if (!proxy.start(setup)) {
        QTextStream(stderr) << "latency-proxy did not start" << Qt::endl;
        return {};
    }
    QElapsedTimer clock;
    clock.start();
    Measured measured;
    measured.ok = work(proxy.address());
    measured.seconds = clock.nsecsElapsed() / 1e9;
    measured.roundTrips = proxy.stop();
    return measured;
}

} // namespace latency_link
