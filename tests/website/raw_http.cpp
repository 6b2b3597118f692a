#include "raw_http.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QUrl>

RawExchange exchangeRaw(quint16 port, const QByteArray &request, int waitMilliseconds)
{
    RawExchange result;
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(5000))
        return result;
    socket.write(request);
    socket.waitForBytesWritten(5000);
    const QDeadlineTimer deadline(waitMilliseconds);
    while (!deadline.hasExpired()) {
        if (socket.state() != QAbstractSocket::ConnectedState)
            break;
        socket.waitForReadyRead(qMax<qint64>(1, deadline.remainingTime()));
        result.received += socket.readAll();
    }
    result.received += socket.readAll();
    result.closedByServer = socket.state() != QAbstractSocket::ConnectedState;
    return result;
}

quint16 portOf(const QString &baseUrl)
{
    return static_cast<quint16>(QUrl(baseUrl).port());
}

QList<QByteArray> statusLines(const QByteArray &received)
{
    QList<QByteArray> lines;
    qsizetype from = 0;
    while ((from = received.indexOf("HTTP/1.", from)) >= 0) {
        const qsizetype end = received.indexOf("\r\n", from);
        lines.append(received.mid(from, end - from));
        from = end;
    }
    return lines;
}
