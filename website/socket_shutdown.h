#pragma once

// The one socket call the site makes itself, outside libmicrohttpd: ending a connection's
// traffic both ways without closing its socket, which stays the library's to close.
#ifdef _WIN32
#include <winsock2.h>
using PlatformSocket = SOCKET;
#else
using PlatformSocket = int;
#endif

void shutdownSocket(PlatformSocket socket);
