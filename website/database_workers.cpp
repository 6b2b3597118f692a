#include "database_workers.h"

#include "data/database.h"
#include "site_config.h"
#include "site_database.h"

#include <QSqlDatabase>

#include <list>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How often the watch looks for stuck workers.
constexpr std::chrono::milliseconds kWatchInterval(250);

std::chrono::milliseconds longestWork(const SiteConfig &config)
{
    const int oneTry
        = config.databaseTimeoutSeconds + config.statementTimeoutSeconds + kSilentLinkGraceSeconds;
    return std::chrono::seconds(2 * oneTry + 2);
}

} // namespace

// What the threads share; kept alive by each of them, so a stuck worker that ends after the
// DatabaseWorkers are gone still finds it.
struct DatabaseWorkers::Shared
{
    // One worker; busySince is set while it opens its connection or runs work. A retired
    // (stuck) worker's thread is detached and removes its own entry when it ends; any other
    // is joined by stop().
    struct Worker
    {
        std::thread thread;
        std::optional<Clock::time_point> busySince;
        bool retired = false;
        bool ended = false;
    };

    const SiteConfig &config;
    std::chrono::milliseconds stuckAfter;
    mutable std::mutex mutex;
    std::condition_variable wake; // workers: work queued, stopping, retired
    std::condition_variable watchWake; // the watch: stopping
    std::condition_variable ended; // stop(): a worker ended
    std::deque<Work> queue;
    std::list<Worker> workers;
    std::thread watcher;
    int replaced = 0;
    bool stopping = false;

    Shared(const SiteConfig &siteConfig, std::chrono::milliseconds stuck)
        : config(siteConfig)
        , stuckAfter(stuck)
    { }

    // Starts one worker thread; the mutex is held.
    static void startWorker(const std::shared_ptr<Shared> &shared)
    {
        Worker &worker = shared->workers.emplace_back();
        worker.busySince = Clock::now();
        worker.thread = std::thread([shared, &worker] { serve(shared, worker); });
    }

    static void serve(const std::shared_ptr<Shared> &shared, Worker &worker)
    {
        {
            // Made and destroyed on this thread, as its connection requires; opened at once,
            // so the first logins do not wait for it.
            SiteDatabase database(shared->config);
            database.openAhead();
            std::unique_lock lock(shared->mutex);
            worker.busySince.reset();
            for (;;) {
                shared->wake.wait(lock,
                    [&] { return worker.retired || shared->stopping || !shared->queue.empty(); });
                if (worker.retired || shared->queue.empty())
                    break;
                Work work = std::move(shared->queue.front());
                shared->queue.pop_front();
                worker.busySince = Clock::now();
                lock.unlock();
                work(database);
                lock.lock();
                worker.busySince.reset();
            }
        }
        const std::lock_guard lock(shared->mutex);
        if (worker.retired) {
            // The list keeps its other entries where they are; this one goes with its thread.
            shared->workers.remove_if([&worker](const Worker &w) { return &w == &worker; });
            return;
        }
        worker.ended = true;
        shared->ended.notify_all();
    }

    // Retires the workers busy for longer than stuckAfter; the mutex is held. Their number.
    int retireStuck()
    {
        const Clock::time_point now = Clock::now();
        int stuck = 0;
        for (Worker &worker : workers) {
            if (!worker.retired && !worker.ended && worker.busySince
                && now - *worker.busySince > stuckAfter) {
                worker.retired = true;
                worker.thread.detach();
                ++stuck;
            }
        }
        return stuck;
    }

    static void watch(const std::shared_ptr<Shared> &shared)
    {
        std::unique_lock lock(shared->mutex);
        while (
            !shared->watchWake.wait_for(lock, kWatchInterval, [&] { return shared->stopping; })) {
            const int stuck = shared->retireStuck();
            for (int i = 0; i < stuck; ++i) {
                ++shared->replaced;
                startWorker(shared);
            }
        }
    }

    // True while a worker that is not stuck still runs; the mutex is held.
    bool anyRunning() const
    {
        for (const Worker &worker : workers)
            if (!worker.retired && !worker.ended)
                return true;
        return false;
    }
};

DatabaseWorkers::DatabaseWorkers(
    const SiteConfig &config, int count, std::chrono::milliseconds stuckAfter)
    : m_shared(std::make_shared<Shared>(
        config, stuckAfter > std::chrono::milliseconds::zero() ? stuckAfter : longestWork(config)))
{
    // Qt Sql sets up its driver registry on first use without a lock, and workers opening their
    // first connections at once could set up its exit routine twice; the second copy then
    // registers itself anew on every pass and the process never finishes exiting. Set up here,
    // on one thread, before any worker runs.
    static_cast<void>(QSqlDatabase::drivers());
    const std::lock_guard lock(m_shared->mutex);
    for (int i = 0; i < count; ++i)
        Shared::startWorker(m_shared);
    m_shared->watcher = std::thread([shared = m_shared] { Shared::watch(shared); });
}

DatabaseWorkers::~DatabaseWorkers()
{
    static_cast<void>(stop());
}

bool DatabaseWorkers::stop()
{
    std::unique_lock lock(m_shared->mutex);
    m_shared->stopping = true;
    m_shared->wake.notify_all();
    m_shared->watchWake.notify_all();
    std::thread watcher = std::move(m_shared->watcher);
    lock.unlock();
    if (watcher.joinable())
        watcher.join();
    lock.lock();
    // Without the watch, stuck workers are only retired here, and not replaced: whatever work
    // the others cannot run is left.
    while (m_shared->anyRunning()) {
        m_shared->ended.wait_for(lock, kWatchInterval);
        m_shared->retireStuck();
    }
    std::vector<std::thread> finished;
    for (auto it = m_shared->workers.begin(); it != m_shared->workers.end();) {
        if (it->ended) {
            finished.push_back(std::move(it->thread));
            it = m_shared->workers.erase(it);
        } else {
            ++it;
        }
    }
    const bool allJoined = m_shared->workers.empty();
    lock.unlock();
    for (std::thread &thread : finished)
        thread.join();
    return allJoined;
}

bool DatabaseWorkers::submit(Work work)
{
    {
        const std::lock_guard lock(m_shared->mutex);
        if (m_shared->stopping)
            return false;
        m_shared->queue.push_back(std::move(work));
    }
    m_shared->wake.notify_one();
    return true;
}

int DatabaseWorkers::replaced() const
{
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->replaced;
}
