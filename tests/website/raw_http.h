#pragma once

#include <QByteArray>
#include <QString>

// What came back on one TCP connection after sending raw bytes.
struct RawExchange
{
    QByteArray received;
    bool closedByServer = false; // the server ended the connection within the wait
};

// Connects to 127.0.0.1:port, sends request as it stands and reads until the server closes the
// connection or waitMilliseconds pass without it.
RawExchange exchangeRaw(quint16 port, const QByteArray &request, int waitMilliseconds);

// The port of a base url such as "http://127.0.0.1:PORT".
quint16 portOf(const QString &baseUrl);

// The status line ("HTTP/1.1 200 OK") of every response in received, in order.
QList<QByteArray> statusLines(const QByteArray &received);
