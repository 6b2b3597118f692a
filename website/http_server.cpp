#include "http_server.h"

#include "database_workers.h"
#include "request_deadlines.h"
#include "socket_address.h"

#include <microhttpd.h>

#include <atomic>
#include <cstring>

namespace {

// A request line and headers must fit into this (an upload of 20 banks with long Chinese
// names stays well below); longer ones get 414 or 431 from the library.
constexpr size_t kRequestMemoryBytes = 64 * 1024;

// One request from its first line to its reply.
struct Exchange
{
    QByteArray uri; // as sent, with the query
    bool headersSeen = false;
    size_t bodyBytes = 0;
    bool working = false; // handed to a database worker
    bool replied = false;
    // Set by the worker before it resumes the connection.
    std::atomic<bool> ready { false };
    HttpReply reply;
};

MHD_Result send(MHD_Connection *connection, const HttpReply &reply, bool allowHeader = false)
{
    MHD_Response *response = MHD_create_response_from_buffer(static_cast<size_t>(reply.body.size()),
        const_cast<char *>(reply.body.constData()), MHD_RESPMEM_MUST_COPY);
    if (!response)
        return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/plain; charset=utf-8");
    if (allowHeader)
        MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW, "GET, HEAD");
    const MHD_Result queued
        = MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
    MHD_destroy_response(response);
    return queued;
}

QByteArray queryOf(const QByteArray &uri)
{
    const qsizetype question = uri.indexOf('?');
    if (question < 0)
        return {};
    QByteArray query = uri.mid(question + 1);
    const qsizetype hash = query.indexOf('#');
    return hash < 0 ? query : query.left(hash);
}

} // namespace

struct HttpServer::Callbacks
{
    // Keeps the URI as sent: the library hands the handler a decoded path without the query.
    static void *begin(void *, const char *uri, MHD_Connection *)
    {
        auto *exchange = new Exchange;
        exchange->uri = QByteArray(uri);
        return exchange;
    }

    static void end(
        void *self, MHD_Connection *connection, void **context, MHD_RequestTerminationCode)
    {
        delete static_cast<Exchange *>(*context);
        *context = nullptr;
        static_cast<HttpServer *>(self)->m_deadlines->answered(connection);
    }

    static void notify(
        void *self, MHD_Connection *connection, void **, MHD_ConnectionNotificationCode code)
    {
        RequestDeadlines &deadlines = *static_cast<HttpServer *>(self)->m_deadlines;
        if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
            deadlines.closed(connection);
            return;
        }
        if (const MHD_ConnectionInfo *info
            = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD))
            deadlines.opened(connection, info->connect_fd);
    }

    static MHD_Result handle(void *self, MHD_Connection *connection, const char *url,
        const char *method, const char *, const char *, size_t *uploadSize, void **context)
    {
        auto *server = static_cast<HttpServer *>(self);
        auto *exchange = static_cast<Exchange *>(*context);
        if (!exchange)
            return MHD_NO;
        if (exchange->replied)
            return MHD_YES;
        if (!exchange->headersSeen) {
            exchange->headersSeen = true;
            // Answered before any body is read, so the library closes the connection after it.
            if (std::strcmp(method, MHD_HTTP_METHOD_GET) != 0
                && std::strcmp(method, MHD_HTTP_METHOD_HEAD) != 0)
                return reply(*server, connection, *exchange,
                    { MHD_HTTP_METHOD_NOT_ALLOWED, QByteArrayLiteral("只接受 GET 和 HEAD 请求。") },
                    true);
            // Replying now would make the library close a kept-alive connection: it cannot
            // know yet that no body follows.
            return MHD_YES;
        }
        if (*uploadSize != 0) {
            // A body is never used: it is read and dropped, up to a bound beyond which the
            // connection is closed (the library cannot reply in the middle of a body).
            exchange->bodyBytes += *uploadSize;
            *uploadSize = 0;
            return exchange->bodyBytes > kRequestMemoryBytes ? MHD_NO : MHD_YES;
        }
        if (exchange->working) {
            if (!exchange->ready.load(std::memory_order_acquire))
                return MHD_YES;
            return reply(*server, connection, *exchange, exchange->reply);
        }
        RouteOutcome outcome = server->m_router(QString::fromUtf8(url), queryOf(exchange->uri));
        if (outcome.reply)
            return reply(*server, connection, *exchange, *outcome.reply);
        // Resumed by the worker; the library then calls this again for the reply.
        server->m_deadlines->arrived(connection);
        exchange->working = true;
        MHD_suspend_connection(connection);
        const bool queued = server->m_workers.submit(
            [exchange, connection, work = std::move(outcome.databaseWork)](SiteDatabase &db) {
                exchange->reply = work(db);
                exchange->ready.store(true, std::memory_order_release);
                MHD_resume_connection(connection);
            });
        if (!queued) {
            // The site is stopping: no worker will resume the connection, so it is answered
            // here, or stopping the library would find it still suspended.
            exchange->reply
                = { MHD_HTTP_SERVICE_UNAVAILABLE, QByteArrayLiteral("网站正在停止，请稍后再试。") };
            exchange->ready.store(true, std::memory_order_release);
            MHD_resume_connection(connection);
        }
        return MHD_YES;
    }

private:
    static MHD_Result reply(HttpServer &server, MHD_Connection *connection, Exchange &exchange,
        const HttpReply &httpReply, bool allowHeader = false)
    {
        server.m_deadlines->arrived(connection);
        exchange.replied = true;
        return send(connection, httpReply, allowHeader);
    }
};

HttpServer::HttpServer(Router router, DatabaseWorkers &workers)
    : m_router(std::move(router))
    , m_workers(workers)
{ }

HttpServer::~HttpServer()
{
    // Before the deadlines go: closing the connections tells them.
    if (m_daemon)
        MHD_stop_daemon(m_daemon);
}

Result<quint16> HttpServer::listen(const Options &options)
{
    const SocketAddress socketAddress(options.address, options.port);
    m_deadlines = std::make_unique<RequestDeadlines>(
        std::chrono::seconds(qMax(1, options.requestTimeoutSeconds)));
    // Without the turbo flag the library's epoll loop (the automatic choice on Linux) misses
    // connections that send part of a request and close at once: each kept its place until the
    // idle time-out, so a second of such connections shut everybody out for that long.
    unsigned flags = MHD_USE_AUTO_INTERNAL_THREAD | MHD_USE_TURBO | MHD_ALLOW_SUSPEND_RESUME;
    if (socketAddress.isIpv6())
        flags |= MHD_USE_IPv6;
    // One option and its value per line.
    // clang-format off
    m_daemon = MHD_start_daemon(flags, options.port, nullptr, nullptr, &Callbacks::handle, this,
        MHD_OPTION_SOCK_ADDR, socketAddress.get(),
        MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(options.idleTimeoutSeconds),
        MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(options.maxConnections),
        // The library shares the connection limit out among its threads.
        MHD_OPTION_THREAD_POOL_SIZE,
            static_cast<unsigned>(qBound(1, options.threads, options.maxConnections)),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, kRequestMemoryBytes,
        MHD_OPTION_URI_LOG_CALLBACK, &Callbacks::begin, nullptr,
        MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::end, this,
        MHD_OPTION_NOTIFY_CONNECTION, &Callbacks::notify, this,
        MHD_OPTION_END);
    // clang-format on
    if (!m_daemon)
        return Error { kErrorUnknown, QStringLiteral("端口可能已被占用") };
    const MHD_DaemonInfo *info = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_BIND_PORT);
    return static_cast<quint16>(info ? info->port : options.port);
}
