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
    // Runs the work still queued, then ends the threads; a stuck worker is left to end alone.
    ~DatabaseWorkers();

    void submit(Work work);

    // Workers replaced so far because they were stuck.
    int replaced() const;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};
