// Load on quelvo-site over loopback: 20,000 requests per case from 1 and from 16 keep-alive
// clients of its own, beside libmicrohttpd's ceiling on this machine (a bare server of the same
// library, flags and threads, in this process, answering a fixed text), for a route that needs
// no database, a login on SQLite, a login with a wrong keyid, a login on PostgreSQL and a login
// on PostgreSQL 20 ms away (through ../shared/tools/latency-proxy beside the source tree, or
// QUELVO_LATENCY_PROXY), where it also counts the database round trips of one login from the
// proxy's count. PostgreSQL cases run when QUELVO_PG_HOST, QUELVO_PG_PORT, QUELVO_PG_USER and
// QUELVO_PG_PASSWORD are set (eval "$(bash scripts/pg-start)"). The bare server loads
// libmicrohttpd when the run starts, so the benchmark needs nothing linked beyond Tikedit's
// logic.
#include "data/database.h"
#include "data/query.h"
#include "signin/keyid.h"
#include "signin/md5.h"
#include "signin/utf8_encode.h"

#include <microhttpd.h>

// The tests' launcher starts the built site (QUELVO_SITE_PATH) and runs its commands.
#include "../../tests/tikedit/support/site_process.cpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLibrary>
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
#include <cstring>
#include <memory>
#include <vector>

namespace {

const int kRequests = 20000;
// A case that cannot finish its requests in this time prints how many it did.
const int kSecondsPerCase = 120;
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
    LoadClients(quint16 port, const QByteArray &request, const QByteArray &expected, int requests)
        : m_port(port)
        , m_request(request)
        , m_expected(expected)
        , m_requests(requests)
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
        if (m_sent >= m_requests) {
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
    int m_requests;
    QEventLoop *m_loop = nullptr;
    std::vector<std::unique_ptr<Client>> m_clients;
    std::vector<double> m_latencies;
    int m_sent = 0;
    int m_running = 0;
    int m_wrong = 0;
};

Figures load(quint16 port, const QString &pathAndQuery, const QByteArray &expected, int clients,
    int requests = kRequests)
{
    const QByteArray request = QByteArrayLiteral("GET ") + pathAndQuery.toUtf8()
        + QByteArrayLiteral(" HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    return LoadClients(port, request, expected, requests).run(clients);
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

// Requests per second of the bare server, for 1 and 16 clients, once measured.
double g_ceiling[2] = { 0, 0 };

void report(const char *name, quint16 port, const QString &pathAndQuery, const char *expected,
    std::initializer_list<int> clientCounts = { 1, 16 })
{
    for (const int clients : clientCounts) {
        const Figures f = load(port, pathAndQuery, QByteArray(expected), clients);
        const double rate = f.done / f.seconds;
        const double ceiling = g_ceiling[clients == 1 ? 0 : 1];
        std::printf("%-34s %2d clients: %5d requests in %6.2f s = %8.0f/s  median %7.2f ms  "
                    "p99 %7.2f ms  wrong %d",
            name, clients, f.done, f.seconds, rate, f.medianMs, f.p99Ms, f.wrong);
        if (ceiling > 0)
            std::printf("  = %.2f of libmicrohttpd's ceiling", rate / ceiling);
        std::printf("\n");
        std::fflush(stdout);
    }
}

// libmicrohttpd with nothing behind it: what the library itself serves on this machine with the
// site's flags and thread count, the ceiling for every case. Loaded at run time.
class BareServer
{
public:
    ~BareServer()
    {
        if (m_daemon)
            m_stop(m_daemon);
        if (m_response)
            m_destroy(m_response);
    }

    bool start(int threads)
    {
        m_library.setFileNameAndVersion(QStringLiteral("microhttpd"), 12);
        if (!m_library.load()) {
            std::printf(
                "libmicrohttpd's ceiling skipped: %s\n", qPrintable(m_library.errorString()));
            return false;
        }
        const auto start
            = reinterpret_cast<decltype(&MHD_start_daemon)>(m_library.resolve("MHD_start_daemon"));
        const auto create = reinterpret_cast<decltype(&MHD_create_response_from_buffer)>(
            m_library.resolve("MHD_create_response_from_buffer"));
        const auto header = reinterpret_cast<decltype(&MHD_add_response_header)>(
            m_library.resolve("MHD_add_response_header"));
        s_queue = reinterpret_cast<decltype(&MHD_queue_response)>(
            m_library.resolve("MHD_queue_response"));
        m_stop = reinterpret_cast<decltype(&MHD_stop_daemon)>(m_library.resolve("MHD_stop_daemon"));
        m_destroy = reinterpret_cast<decltype(&MHD_destroy_response)>(
            m_library.resolve("MHD_destroy_response"));
        const auto info = reinterpret_cast<decltype(&MHD_get_daemon_info)>(
            m_library.resolve("MHD_get_daemon_info"));
        if (!start || !create || !header || !s_queue || !m_stop || !m_destroy || !info)
            return false;
        static const char body[] = "loginerr-noname";
        m_response = create(std::strlen(body), const_cast<char *>(body), MHD_RESPMEM_PERSISTENT);
        header(m_response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/plain; charset=utf-8");
        m_daemon = start(MHD_USE_AUTO_INTERNAL_THREAD | MHD_USE_TURBO, 0, nullptr, nullptr,
            &BareServer::handle, m_response, MHD_OPTION_CONNECTION_LIMIT, 512u,
            MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(threads), MHD_OPTION_END);
        if (!m_daemon)
            return false;
        const MHD_DaemonInfo *bound = info(m_daemon, MHD_DAEMON_INFO_BIND_PORT);
        m_port = bound ? bound->port : 0;
        return m_port != 0;
    }

    quint16 port() const { return m_port; }

private:
    // The library's usual two calls per request: the headers, then the (empty) end of the body.
    static MHD_Result handle(void *response, MHD_Connection *connection, const char *, const char *,
        const char *, const char *, size_t *, void **context)
    {
        static int seen;
        if (*context == nullptr) {
            *context = &seen;
            return MHD_YES;
        }
        return s_queue(connection, MHD_HTTP_OK, static_cast<MHD_Response *>(response));
    }

    static inline decltype(&MHD_queue_response) s_queue = nullptr;
    QLibrary m_library;
    decltype(&MHD_stop_daemon) m_stop = nullptr;
    decltype(&MHD_destroy_response) m_destroy = nullptr;
    MHD_Daemon *m_daemon = nullptr;
    MHD_Response *m_response = nullptr;
    quint16 m_port = 0;
};

void measureCeiling()
{
    BareServer bare;
    // The site's default: two threads parse and answer HTTP.
    if (!bare.start(2))
        return;
    const QString path = QStringLiteral("/ag2/login.asp");
    for (const int clients : { 1, 16 }) {
        const Figures f = load(bare.port(), path, QByteArrayLiteral("loginerr-noname"), clients);
        g_ceiling[clients == 1 ? 0 : 1] = f.done / f.seconds;
        std::printf("%-34s %2d clients: %5d requests in %6.2f s = %8.0f/s  median %7.2f ms  "
                    "p99 %7.2f ms  wrong %d\n",
            "bare libmicrohttpd (the ceiling)", clients, f.done, f.seconds, f.done / f.seconds,
            f.medianMs, f.p99Ms, f.wrong);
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

// ../shared/tools/latency-proxy in front of the benchmark's PostgreSQL, 10 ms each way.
class LatencyProxy
{
public:
    ~LatencyProxy()
    {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }

    bool start(int seconds)
    {
        m_port = freePort();
        m_process.start(latencyProxy(),
            { QString::number(m_port), qEnvironmentVariable("QUELVO_PG_HOST"),
                qEnvironmentVariable("QUELVO_PG_PORT"), QStringLiteral("10"),
                QStringLiteral("--seconds"), QString::number(seconds) });
        // Python needs a moment before the port is open.
        const bool started = m_process.waitForStarted(5000);
        QThread::msleep(500);
        if (!started || m_process.state() != QProcess::Running) {
            std::printf("20 ms cases skipped: %s did not start\n", qPrintable(latencyProxy()));
            return false;
        }
        return true;
    }

    quint16 port() const { return m_port; }

    // Stops the proxy as an interrupt does, which makes it print how many chunks the client
    // side sent: about one per round trip. -1 when it did not say.
    int stopAndCountRoundTrips()
    {
        QProcess::execute(QStringLiteral("kill"),
            { QStringLiteral("-INT"), QString::number(m_process.processId()) });
        m_process.waitForFinished(10000);
        static const QRegularExpression count(QStringLiteral("forwarded client chunks: (\\d+)"));
        const QRegularExpressionMatch found
            = count.match(QString::fromUtf8(m_process.readAllStandardOutput()));
        return found.hasMatch() ? found.captured(1).toInt() : -1;
    }

private:
    QProcess m_process;
    quint16 m_port = 0;
};

// The round trips between site and database of logins one after another through the proxy:
// one worker, so one connection; the count of a run of 1 login (connecting included) is
// taken from a run of 201.
void roundTripsPerLogin(const QTemporaryDir &dir, const QString &database)
{
    const auto run = [&](int logins, double &medianMs) {
        LatencyProxy proxy;
        if (!proxy.start(120))
            return -1;
        const QString ini = dir.filePath(QStringLiteral("postgres-count.ini"));
        if (!writeTextFile(ini,
                postgresIni(database, QStringLiteral("127.0.0.1,%1").arg(proxy.port()))
                    + QStringLiteral("workers=1\n")))
            return -1;
        {
            auto site = siteOver(ini, Preparation::AlreadyThere);
            if (!site)
                return -1;
            const Figures f = load(portOf(*site),
                loginQuery(keyid(QDateTime::currentDateTime(), kConstant)), "loginok", 1, logins);
            if (f.done != logins || f.wrong != 0)
                return -1;
            medianMs = f.medianMs;
        }
        return proxy.stopAndCountRoundTrips();
    };
    double oneMs = 0;
    double manyMs = 0;
    const int one = run(1, oneMs);
    const int many = run(201, manyMs);
    if (one < 0 || many < 0) {
        std::printf("database round trips per login: not counted\n");
        return;
    }
    std::printf("%-34s  1 client : %.2f database round trips per login (anchor: 1 statement)  "
                "median %.2f ms at a 20 ms round trip\n",
        "login, PostgreSQL 20 ms away", (many - one) / 200.0, manyMs);
    std::fflush(stdout);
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

    roundTripsPerLogin(dir, database);
    // 10 ms each way: a 20 ms round trip, as our users' links have. As many workers as clients,
    // so the figures are the link's, not a queue's.
    LatencyProxy proxy;
    const QString slowIni = dir.filePath(QStringLiteral("postgres-20ms.ini"));
    if (proxy.start(300)
        && writeTextFile(slowIni,
            postgresIni(database, QStringLiteral("127.0.0.1,%1").arg(proxy.port()))
                + QStringLiteral("workers=16\n"))) {
        if (auto site = siteOver(slowIni, Preparation::AlreadyThere))
            report("login, PostgreSQL 20 ms away", portOf(*site),
                loginQuery(keyid(QDateTime::currentDateTime(), kConstant)), "loginok", { 16 });
    }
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
    measureCeiling();
    report("no database (empty name)", portOf(*site), QStringLiteral("/ag2/login.asp"),
        "loginerr-noname");
    report("login, SQLite", portOf(*site),
        loginQuery(keyid(QDateTime::currentDateTime(), kConstant)), "loginok");
    report("wrong keyid", portOf(*site), loginQuery(QString(32, QLatin1Char('0'))),
        "loginerr-keyiderr");
    postgresCases(dir);
    return 0;
}
