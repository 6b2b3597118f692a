#pragma once

#include <QByteArray>

#include <functional>
#include <optional>

class SiteDatabase;

// A reply of the site: a status and a UTF-8 text body (sent as text/plain; charset=utf-8).
struct HttpReply
{
    int status = 200;
    QByteArray body;
};

// What a route makes of a request: a reply at once, or work for a database worker that
// produces the reply there.
struct RouteOutcome
{
    std::optional<HttpReply> reply;
    std::function<HttpReply(SiteDatabase &)> databaseWork;
};
