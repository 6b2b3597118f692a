#pragma once

#include "socket_shutdown.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

struct MHD_Connection;

// The time a request may take to arrive, whole, counted from its connection's opening or from
// the end of the previous request on it. libmicrohttpd only closes a connection that is silent
// for its idle time-out, so a client that sends one byte now and then would keep its place for
// ever; here a sweep ends every connection whose request is late by shutting its socket down,
// which the library then meets as a closed connection. A request that has arrived (and is being
// answered) has no deadline. Safe to call from the library's threads.
class RequestDeadlines
{
public:
    explicit RequestDeadlines(std::chrono::milliseconds allowed);
    RequestDeadlines(const RequestDeadlines &) = delete;
    RequestDeadlines &operator=(const RequestDeadlines &) = delete;
    ~RequestDeadlines();

    // A connection opened: its first request is due within the allowed time.
    void opened(MHD_Connection *connection, PlatformSocket socket);
    // Its request arrived whole.
    void arrived(MHD_Connection *connection);
    // Its request was answered: the next one, if any, is due within the allowed time.
    void answered(MHD_Connection *connection);
    // Called before the library closes the socket, so the sweep never touches a socket that
    // another connection may have been given since.
    void closed(MHD_Connection *connection);

private:
    using Clock = std::chrono::steady_clock;
    struct Entry
    {
        PlatformSocket socket;
        Clock::time_point due;
        bool waiting = true; // false while a request that arrived is answered
    };

    void sweep();

    const std::chrono::milliseconds m_allowed;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::unordered_map<MHD_Connection *, Entry> m_entries;
    std::thread m_sweeper;
};
