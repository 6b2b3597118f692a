#pragma once

#include <QString>

#include <optional>

struct Settings;

// A reply of the website with its status: the statistics upload must tell an error page (404,
// 414 …) from an answer, which fetch, reading the body whatever the status, cannot.
struct WebsiteReply
{
    std::optional<int> status; // none when no reply arrived
    QString body; // decoded as UTF-8

    // The website answered and took the request.
    bool accepted() const { return status && *status < 400; }
};

// GETs baseUrl + pathAndQuery as fetch does, keeping the status.
WebsiteReply fetchReply(
    const QString &baseUrl, const QString &pathAndQuery, int timeoutMilliseconds);

// The same against the settings' website url and time-out.
WebsiteReply fetchReply(const Settings &settings, const QString &pathAndQuery);
