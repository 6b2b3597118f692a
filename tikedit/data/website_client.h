#pragma once

#include <QString>

struct Settings;

// GETs baseUrl + pathAndQuery (baseUrl without the trailing "/", pathAndQuery starting with
// "/ag2/…", its values already encoded) and returns the reply body decoded as UTF-8, whatever
// the status code. Returns the empty text when no reply arrives: unreachable or refusing host,
// an invalid url, a broken transfer, or no complete reply within timeoutMilliseconds.
// While it waits, events keep flowing (windows repaint) but user input waits until the reply is
// in, so no other command can start in between.
QString fetch(const QString &baseUrl, const QString &pathAndQuery, int timeoutMilliseconds);

// The same against the settings' website url and time-out.
QString fetch(const Settings &settings, const QString &pathAndQuery);
