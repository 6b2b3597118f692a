#pragma once

#include <QString>

struct Settings;

// How long a send waits for its request to leave, at most: long enough for a website on a
// normal link, short enough that a silent host does not hold the command that sends.
inline constexpr int kSendWireWaitMilliseconds = 1000;

// GETs baseUrl + pathAndQuery for a website whose reply nobody reads. Returns once the request
// has been written to the network (or failed, or wireWaitMilliseconds passed), so it leaves
// before whatever the caller does next; the reply is then dropped in the background, and a
// website that never answers is given up on after timeoutMilliseconds. Needs a running
// QCoreApplication. While it waits, events keep flowing but user input waits.
void sendWithoutReply(const QString &baseUrl, const QString &pathAndQuery, int timeoutMilliseconds,
    int wireWaitMilliseconds = kSendWireWaitMilliseconds);

// The same against the settings' website url and time-out.
void sendWithoutReply(const Settings &settings, const QString &pathAndQuery);
