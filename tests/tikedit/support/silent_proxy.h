#pragma once

#include <QString>
#include <QThread>

#include <atomic>
#include <memory>

class SilentProxyWorker;

// A TCP relay on loopback, on a thread of its own (the test's thread may be blocked inside a
// database call), that forwards both ways until goSilent(): from then on it forwards nothing
// and closes nothing, like a link that has died without a word. Tikedit connects to port().
//
//     SilentProxy proxy;
//     QVERIFY(proxy.start("127.0.0.1", 5432));
//     ... connect to 127.0.0.1:proxy.port(), run a statement ...
//     proxy.goSilent();
class SilentProxy
{
public:
    SilentProxy();
    ~SilentProxy();
    Q_DISABLE_COPY(SilentProxy)

    // Listens on a free loopback port and relays every connection to host:port.
    bool start(const QString &host, quint16 port);
    quint16 port() const { return m_port; }
    void goSilent() { m_silent->store(true); }

private:
    QThread m_thread;
    std::shared_ptr<std::atomic<bool>> m_silent;
    SilentProxyWorker *m_worker = nullptr;
    quint16 m_port = 0;
};
