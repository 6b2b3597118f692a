#pragma once

#include <QHostAddress>

struct sockaddr;

// The operating system's socket address (IPv4 or IPv6) of an address and port, for the HTTP
// library's listening socket. The one place that needs the platform's socket headers.
class SocketAddress
{
public:
    SocketAddress(const QHostAddress &address, quint16 port);

    const sockaddr *get() const;
    bool isIpv6() const { return m_ipv6; }

private:
    // Large and aligned enough for sockaddr_in and sockaddr_in6 without their headers here.
    alignas(8) unsigned char m_storage[128] = {};
    bool m_ipv6 = false;
};
