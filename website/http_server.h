#pragma once

#include "data/result.h"
#include "http_reply.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <functional>
#include <memory>

class DatabaseWorkers;
class RequestDeadlines;
struct MHD_Daemon;

// The site's HTTP side, on libmicrohttpd: a few threads accept and parse requests and send
// replies; database work goes to the DatabaseWorkers while its connection waits suspended.
// HTTP/1.0 and "Connection: close" are answered and closed, HTTP/1.1 kept alive; HEAD gets the
// headers without the body; methods other than GET and HEAD get 405, requests that do not
// parse 400 (and the connection is closed); a connection silent for the idle time-out is
// closed, and so is one whose request has not arrived whole within the request time-out (of
// its opening or its previous reply); beyond the connection limit new clients wait in the
// listen queue until a place frees.
class HttpServer
{
public:
    struct Options
    {
        QHostAddress address;
        quint16 port = 0; // 0: any free port
        int idleTimeoutSeconds = 30;
        int requestTimeoutSeconds = 10;
        int maxConnections = 512;
        int threads = 1; // each accepts, parses and replies for its share of the connections
    };

    // path: the request's path, percent-decoded; query: the query string as sent.
    using Router = std::function<RouteOutcome(const QString &path, const QByteArray &query)>;

    // workers must outlive the server.
    HttpServer(Router router, DatabaseWorkers &workers);
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;
    ~HttpServer();

    // Starts serving; the port in use, or why it could not listen.
    Result<quint16> listen(const Options &options);

    // For the callbacks of libmicrohttpd.
    struct Callbacks;

private:
    Router m_router;
    DatabaseWorkers &m_workers;
    std::unique_ptr<RequestDeadlines> m_deadlines;
    MHD_Daemon *m_daemon = nullptr;
};
