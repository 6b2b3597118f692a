// Load on quelvo-site over loopback: 2,000 requests per case (or 20 s, whichever ends first)
// from 1 and from 16 keep-alive clients of its own, for a route that needs no database, a login
// on SQLite, a login on PostgreSQL, a login on PostgreSQL 20 ms away (through
// ../shared/tools/latency-proxy beside the source tree, or QUELVO_LATENCY_PROXY) and a login with
// a wrong keyid. PostgreSQL cases run when
// QUELVO_PG_HOST, QUELVO_PG_PORT, QUELVO_PG_USER and QUELVO_PG_PASSWORD are set
// (eval "$(bash scripts/pg-start)").
#include "data/database.h"
#include "data/query.h"
#include "signin/keyid.h"
#include "signin/md5.h"
#include "signin/utf8_encode.h"

// The tests' launcher starts the built site (QUELVO_SITE_PATH) and runs its commands.
#include "../../tests/tikedit/support/site_process.cpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const int kRequests = 2000;
const int kSecondsPerCase = 20;
const QString kConstant = QStringLiteral("7391");
const QString kUser = QStringLiteral("压测员");
const QString kPassword = QStringLiteral("bench-口令");

QString latencyProxy()
{
    const QString given = qEnvironmentVariable("QUELVO_LATENCY_PROXY");
    return given.isEmpty() ? QStringLiteral(QUELVO_SOURCE_DIR "/../shared/tools/latency-proxy")
                           : given;
}

struct Figures
{
    int done = 0;
    int wrong = 0; // replies that did not start as expected, or lost connections
    double seconds = 0;
    double medianMs = 0;
    double p99Ms = 0;
};

// Keep-alive clients on one thread, so the client costs little beside the site: each sends its
// request, reads one reply by its Content-Length and sends the next, until the count or the time
// is used up.
class LoadClients
{
public:
    LoadClients(quint16 port, const QByteArray &request, const QByteArray &expected)
        : m_port(port)
        , m_request(request)
        , m_expected(expected)
    { }

    Figures run(int clients)
    {
        QEventLoop loop;
        m_loop = &loop;
        QTimer::singleShot(kSecondsPerCase * 1000, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < clients; ++i)
            open();
        if (m_running > 0)
            loop.exec();
        Figures figures;
        figures.seconds = clock.nsecsElapsed() / 1e9;
        std::sort(m_latencies.begin(), m_latencies.end());
        figures.done = int(m_latencies.size());
        figures.wrong = m_wrong;
        if (!m_latencies.empty()) {
            figures.medianMs = m_latencies[m_latencies.size() / 2];
            figures.p99Ms
                = m_latencies[std::min(m_latencies.size() - 1, m_latencies.size() * 99 / 100)];
        }
        // A reply still under way when the time ran out must not reach a later case.
        for (const auto &client : m_clients) {
            client->socket->disconnect();
            client->socket->abort();
        }
        m_clients.clear();
        return figures;
    }

private:
    struct Client
    {
        std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
        QByteArray received;
        QElapsedTimer clock;
        bool finished = false;
    };

    void open()
    {
        m_clients.push_back(std::make_unique<Client>());
        Client *client = m_clients.back().get();
        ++m_running;
        QObject::connect(
            client->socket.get(), &QTcpSocket::connected, [this, client] { sendNext(*client); });
        QObject::connect(
            client->socket.get(), &QTcpSocket::readyRead, [this, client] { readSome(*client); });
        QObject::connect(client->socket.get(), &QTcpSocket::errorOccurred, [this, client] {
            ++m_wrong;
            finish(*client);
        });
        client->socket->connectToHost(QStringLiteral("127.0.0.1"), m_port);
    }

    void sendNext(Client &client)
    {
        if (m_sent >= kRequests) {
            finish(client);
            return;
        }
        ++m_sent;
        client.received.clear();
        client.clock.start();
        client.socket->write(m_request);
    }

    void readSome(Client &client)
    {
        client.received += client.socket->readAll();
        const qsizetype headerEnd = client.received.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        static const QRegularExpression contentLength(QStringLiteral("\r\nContent-Length: (\\d+)"),
            QRegularExpression::CaseInsensitiveOption);
        const qsizetype length
            = contentLength.match(QString::fromLatin1(client.received.left(headerEnd)))
                  .captured(1)
                  .toLongLong();
        if (client.received.size() < headerEnd + 4 + length)
            return;
        m_latencies.push_back(client.clock.nsecsElapsed() / 1e6);
        if (!client.received.mid(headerEnd + 4).startsWith(m_expected))
            ++m_wrong;
        sendNext(client);
    }

    void finish(Client &client)
    {
        if (!client.finished) {
            client.finished = true;
            client.socket->disconnect();
            client.socket->abort();
            if (--m_running == 0)
                m_loop->quit();
        }
    }

    quint16 m_port;
    QByteArray m_request;
    QByteArray m_expected;
    QEventLoop *m_loop = nullptr;
    std::vector<std::unique_ptr<Client>> m_clients;
    std::vector<double> m_latencies;
    int m_sent = 0;
    int m_running = 0;
    int m_wrong = 0;
};

Figures load(quint16 port, const QString &pathAndQuery, const QByteArray &expected, int clients)
{
    const QByteArray request = QByteArrayLiteral("GET ") + pathAndQuery.toUtf8()
        + QByteArrayLiteral(" HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    return LoadClients(port, request, expected).run(clients);
}

bool runCommand(const QStringList &arguments)
{
    const SiteCommand command = runSiteCommand(arguments);
    if (command.exitCode != 0) {
        std::printf("quelvo-site %s failed: %s\n", qPrintable(arguments.join(QLatin1Char(' '))),
            qPrintable(command.err));
        return false;
    }
    return true;
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QString loginQuery(const QString &proof)
{
    return QStringLiteral("/ag2/login.asp?username=") + encodeQueryValue(kUser)
        + QStringLiteral("&userpass=") + md5(kPassword, 32) + QStringLiteral("&keyid=") + proof;
}

void report(const char *name, quint16 port, const QString &pathAndQuery, const char *expected)
{
    for (const int clients : { 1, 16 }) {
        const Figures f = load(port, pathAndQuery, QByteArray(expected), clients);
        std::printf("%-34s %2d clients: %5d requests in %6.2f s = %8.0f/s  median %7.2f ms  "
                    "p99 %7.2f ms  wrong %d\n",
            name, clients, f.done, f.seconds, f.done / f.seconds, f.medianMs, f.p99Ms, f.wrong);
        std::fflush(stdout);
    }
}

enum class Preparation { TablesAndAccount, AlreadyThere };

quint16 portOf(const SiteProcess &site)
{
    return static_cast<quint16>(QUrl(site.baseUrl()).port());
}

// A site over ini's database with the benchmark account in it.
std::unique_ptr<SiteProcess> siteOver(
    const QString &ini, Preparation preparation = Preparation::TablesAndAccount)
{
    if (preparation == Preparation::TablesAndAccount
        && (!runCommand({ QStringLiteral("init-db"), QStringLiteral("--config"), ini })
            || !runCommand(
                { QStringLiteral("add-user"), kUser, kPassword, QStringLiteral("--config"), ini })))
        return {};
    auto site = std::make_unique<SiteProcess>();
    // The log goes nowhere: writing it is the site's cost, reading it would be the client's.
    if (!site->start(ini, SiteLog::Discarded)) {
        std::printf("quelvo-site did not start: %s\n", qPrintable(site->error()));
        return {};
    }
    return site;
}

QString postgresIni(const QString &database, const QString &address)
{
    return QStringLiteral("[database]\ntemplate=\"odbc:DRIVER={PostgreSQL Unicode};SERVER={host};"
                          "PORT={port};UID={uid};PWD={pwd};DATABASE=%1;ByteaAsLongVarBinary=1;"
                          "UseServerSidePrepare=0\"\naddress=%2\nuid=%3\npwd=%4\n")
        .arg(database, address, qEnvironmentVariable("QUELVO_PG_USER"),
            qEnvironmentVariable("QUELVO_PG_PASSWORD"));
}

Result<Connection> openPostgresAdmin()
{
    TemplateValues values;
    values.address = qEnvironmentVariable("QUELVO_PG_HOST") + QLatin1Char(',')
        + qEnvironmentVariable("QUELVO_PG_PORT");
    values.uid = qEnvironmentVariable("QUELVO_PG_USER");
    values.pwd = qEnvironmentVariable("QUELVO_PG_PASSWORD");
    return Connection::open(fillTemplate(QStringLiteral("odbc:DRIVER={PostgreSQL Unicode};"
                                                        "SERVER={host};PORT={port};UID={uid};"
                                                        "PWD={pwd};DATABASE=postgres;"
                                                        "ByteaAsLongVarBinary=1;"
                                                        "UseServerSidePrepare=0"),
        values));
}

void postgresCases(const QTemporaryDir &dir)
{
    if (qEnvironmentVariable("QUELVO_PG_HOST").isEmpty()) {
        std::printf("PostgreSQL cases skipped: QUELVO_PG_* not set\n");
        return;
    }
    auto admin = openPostgresAdmin();
    if (!admin) {
        std::printf("PostgreSQL cases skipped: %s\n", qPrintable(admin.error().message));
        return;
    }
    const QString database
        = QStringLiteral("quelvo_bench_%1").arg(QCoreApplication::applicationPid());
    if (!execute(*admin,
            QStringLiteral("create database %1 encoding 'UTF8' template template0")
                .arg(database))) {
        std::printf("PostgreSQL cases skipped: cannot create the database\n");
        return;
    }
    const QString address = qEnvironmentVariable("QUELVO_PG_HOST") + QLatin1Char(',')
        + qEnvironmentVariable("QUELVO_PG_PORT");
    const QString ini = dir.filePath(QStringLiteral("postgres.ini"));
    if (writeTextFile(ini, postgresIni(database, address))) {
        if (auto site = siteOver(ini))
            report("login, PostgreSQL", portOf(*site),
                loginQuery(keyid(QDateTime::currentDateTime(), kConstant)), "loginok");
    }

    // 10 ms each way: a 20 ms round trip, as our users' links have.
    const quint16 proxyPort = freePort();
    QProcess proxy;
    proxy.start(latencyProxy(),
        { QString::number(proxyPort), qEnvironmentVariable("QUELVO_PG_HOST"),
            qEnvironmentVariable("QUELVO_PG_PORT"), QStringLiteral("10"),
            QStringLiteral("--seconds"), QStringLiteral("300") });
    // Python needs a moment before the port is open.
    const bool proxyStarted = proxy.waitForStarted(5000);
    QThread::msleep(500);
    if (!proxyStarted || proxy.state() != QProcess::Running)
        std::printf("20 ms case skipped: %s did not start\n", qPrintable(latencyProxy()));
    const QString slowIni = dir.filePath(QStringLiteral("postgres-20ms.ini"));
    if (proxy.state() == QProcess::Running
        && writeTextFile(
            slowIni, postgresIni(database, QStringLiteral("127.0.0.1,%1").arg(proxyPort)))) {
        if (auto site = siteOver(slowIni, Preparation::AlreadyThere))
            report("login, PostgreSQL 20 ms away", portOf(*site),
                loginQuery(keyid(QDateTime::currentDateTime(), kConstant)), "loginok");
    }
    proxy.terminate();
    proxy.waitForFinished(5000);
    if (!execute(*admin, QStringLiteral("drop database if exists %1 with (force)").arg(database)))
        std::printf("could not drop the benchmark database %s\n", qPrintable(database));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("sqlite.ini"));
    if (!writeTextFile(ini, QStringLiteral("[database]\ntemplate=sqlite:{home}/ag2.sqlite\n")))
        return 1;
    const auto site = siteOver(ini);
    if (!site)
        return 1;
    std::printf("quelvo-site load, %d requests or %d s per case, %d cores\n", kRequests,
        kSecondsPerCase, QThread::idealThreadCount());
    report("no database (empty name)", portOf(*site), QStringLiteral("/ag2/login.asp"),
        "loginerr-noname");
    report("login, SQLite", portOf(*site),
        loginQuery(keyid(QDateTime::currentDateTime(), kConstant)), "loginok");
    report("wrong keyid", portOf(*site), loginQuery(QString(32, QLatin1Char('0'))),
        "loginerr-keyiderr");
    postgresCases(dir);
    return 0;
}
