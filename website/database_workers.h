#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class SiteDatabase;
struct SiteConfig;

// A few threads that run the site's database work, each keeping its own SiteDatabase (a
// database connection belongs to the thread that opened it). Work waits in one queue, so a slow
// or locked database holds up only the requests that need it, never the HTTP side.
class DatabaseWorkers
{
public:
    using Work = std::function<void(SiteDatabase &)>;

    // config must outlive the workers.
    DatabaseWorkers(const SiteConfig &config, int count);
    DatabaseWorkers(const DatabaseWorkers &) = delete;
    DatabaseWorkers &operator=(const DatabaseWorkers &) = delete;
    // Runs the work still queued, then ends the threads.
    ~DatabaseWorkers();

    void submit(Work work);

private:
    void serve(const SiteConfig &config);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Work> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
