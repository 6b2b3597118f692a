#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class SiteDatabase;
struct SiteConfig;

// A few threads that run the site's database work, each keeping its own SiteDatabase (a
// database connection belongs to the thread that opened it). Work waits in one queue, so a slow
// or locked database holds up only the requests that need it, never the HTTP side.
//
// Every database call is bounded, but a driver may still hang where no bound reaches (opening
// a connection through a link gone silent, if it ignores its login time-out). A worker busy with
// one piece of work for longer than any bounded work can take is replaced: a new thread takes
// its place in the queue, and the stuck one ends on its own once its work returns.
class DatabaseWorkers
{
public:
    using Work = std::function<void(SiteDatabase &)>;

    // config must outlive the workers. stuckAfter: how long one piece of work may take before
    // its worker counts as stuck; by default the longest the settings allow (two connects and
    // two statements, with their grace) and a margin.
    DatabaseWorkers(const SiteConfig &config, int count,
        std::chrono::milliseconds stuckAfter = std::chrono::milliseconds::zero());
    DatabaseWorkers(const DatabaseWorkers &) = delete;
    DatabaseWorkers &operator=(const DatabaseWorkers &) = delete;
    // Stops the workers if stop() has not.
    ~DatabaseWorkers();

    // Queues work; false once the workers are stopping, and the work is then not run.
    bool submit(Work work);

    // Runs the work still queued, then ends the threads and joins them, each closing its
    // connection on its own thread first. The wait is bounded: a worker counts as stuck once
    // its work has run for stuckAfter, and a stuck worker is not waited for but left to end
    // alone. Since the queue holds at most one request per open connection, the wait is at
    // most a bounded number of bounded pieces of work. True when every thread was joined;
    // false when a stuck one still runs, and then the process must not run its exit handlers
    // (the database drivers' among them) under that thread. Later calls return at once.
    bool stop();

    // Workers replaced so far because they were stuck.
    int replaced() const;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};
