#include "silent_proxy.h"

#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>

class SilentProxyWorker : public QObject
{
public:
    SilentProxyWorker(QString host, quint16 port, std::shared_ptr<std::atomic<bool>> silent)
        : m_server(this) // a child, so that it moves to the proxy's thread with the worker
        , m_host(std::move(host))
        , m_port(port)
        , m_silent(std::move(silent))
    {
        connect(&m_server, &QTcpServer::newConnection, this, &SilentProxyWorker::accept);
    }

    quint16 listen()
    {
        return m_server.listen(QHostAddress::LocalHost) ? m_server.serverPort() : 0;
    }

private:
    void accept()
    {
        while (QTcpSocket *client = m_server.nextPendingConnection()) {
            auto *upstream = new QTcpSocket(client);
            relay(client, upstream);
            relay(upstream, client);
            upstream->connectToHost(m_host, m_port);
        }
    }

    // Bytes from `from` go to `to` while the link is alive; afterwards they are read and
    // dropped, so nothing arrives and nobody learns of it.
    void relay(QTcpSocket *from, QTcpSocket *to)
    {
        connect(from, &QTcpSocket::readyRead, this, [this, from, to] {
            const QByteArray bytes = from->readAll();
            if (!m_silent->load())
                to->write(bytes);
        });
    }

    QTcpServer m_server;
    QString m_host;
    quint16 m_port;
    std::shared_ptr<std::atomic<bool>> m_silent;
};

SilentProxy::SilentProxy()
    : m_silent(std::make_shared<std::atomic<bool>>(false))
{ }

SilentProxy::~SilentProxy()
{
    m_thread.quit();
    m_thread.wait();
}

bool SilentProxy::start(const QString &host, quint16 port)
{
    m_worker = new SilentProxyWorker(host, port, m_silent);
    m_worker->moveToThread(&m_thread);
    // Deleted on its own thread once that has stopped, with the sockets it owns.
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
    QMetaObject::invokeMethod(
        m_worker, [this] { m_port = m_worker->listen(); }, Qt::BlockingQueuedConnection);
    return m_port != 0;
}
