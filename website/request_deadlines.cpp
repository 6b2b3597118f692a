#include "request_deadlines.h"

namespace {

// How often late requests are looked for: a fraction of the shortest allowed time (1 s).
constexpr std::chrono::milliseconds kSweepInterval(200);

} // namespace

RequestDeadlines::RequestDeadlines(std::chrono::milliseconds allowed)
    : m_allowed(allowed)
    , m_sweeper([this] { sweep(); })
{ }

RequestDeadlines::~RequestDeadlines()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_sweeper.join();
}

void RequestDeadlines::opened(MHD_Connection *connection, PlatformSocket socket)
{
    const std::lock_guard lock(m_mutex);
    m_entries[connection] = { socket, Clock::now() + m_allowed, true };
}

void RequestDeadlines::arrived(MHD_Connection *connection)
{
    const std::lock_guard lock(m_mutex);
    if (const auto found = m_entries.find(connection); found != m_entries.end())
        found->second.waiting = false;
}

void RequestDeadlines::answered(MHD_Connection *connection)
{
    const std::lock_guard lock(m_mutex);
    if (const auto found = m_entries.find(connection); found != m_entries.end()) {
        found->second.waiting = true;
        found->second.due = Clock::now() + m_allowed;
    }
}

void RequestDeadlines::closed(MHD_Connection *connection)
{
    const std::lock_guard lock(m_mutex);
    m_entries.erase(connection);
}

void RequestDeadlines::sweep()
{
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, kSweepInterval, [this] { return m_stopping; })) {
        const Clock::time_point now = Clock::now();
        for (auto &[connection, entry] : m_entries) {
            if (entry.waiting && entry.due <= now) {
                shutdownSocket(entry.socket);
                // Once is enough; the library closes it at its next look.
                entry.waiting = false;
            }
        }
    }
}
