#include "socket_address.h"

#include <cstring>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#endif

static_assert(sizeof(sockaddr_in6) <= 128 && sizeof(sockaddr_in) <= 128);

SocketAddress::SocketAddress(const QHostAddress &address, quint16 port)
    : m_ipv6(address.protocol() == QAbstractSocket::IPv6Protocol)
{
    if (m_ipv6) {
        sockaddr_in6 ipv6 {};
        ipv6.sin6_family = AF_INET6;
        ipv6.sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&ipv6.sin6_addr, bytes.c, sizeof bytes.c);
        std::memcpy(m_storage, &ipv6, sizeof ipv6);
    } else {
        sockaddr_in ipv4 {};
        ipv4.sin_family = AF_INET;
        ipv4.sin_port = htons(port);
        ipv4.sin_addr.s_addr = htonl(address.toIPv4Address());
        std::memcpy(m_storage, &ipv4, sizeof ipv4);
    }
}

const sockaddr *SocketAddress::get() const
{
    return reinterpret_cast<const sockaddr *>(m_storage);
}
