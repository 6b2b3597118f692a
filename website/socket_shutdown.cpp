#include "socket_shutdown.h"

#ifndef _WIN32
#include <sys/socket.h>
#endif

void shutdownSocket(PlatformSocket socket)
{
#ifdef _WIN32
    ::shutdown(socket, SD_BOTH);
#else
    ::shutdown(socket, SHUT_RDWR);
#endif
}
