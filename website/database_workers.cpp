#include "database_workers.h"

#include "data/database.h"
#include "site_config.h"
#include "site_database.h"

#include <list>
#include <optional>
#include <thread>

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
    // One worker; busySince is set while it runs work.
    struct Worker
    {
        std::optional<Clock::time_point> busySince;
        bool retired = false;
    };

    const SiteConfig &config;
    std::chrono::milliseconds stuckAfter;
    std::mutex mutex;
    std::condition_variable wake; // workers: work queued, stopping, retired
    std::condition_variable watchWake; // the watch: stopping
    std::condition_variable ended;
    std::deque<Work> queue;
    std::list<Worker> workers;
    int running = 0; // threads of workers not retired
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
        ++shared->running;
        std::thread([shared, &worker] { serve(shared, worker); }).detach();
    }

    static void serve(const std::shared_ptr<Shared> &shared, Worker &worker)
    {
        // Made and destroyed on this thread, as its connection requires; opened at once, so the
        // first logins do not wait for it.
        SiteDatabase database(shared->config);
        database.openAhead();
        std::unique_lock lock(shared->mutex);
        for (;;) {
            shared->wake.wait(
                lock, [&] { return worker.retired || shared->stopping || !shared->queue.empty(); });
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
        if (!worker.retired) {
            --shared->running;
            shared->ended.notify_all();
        }
        // The list keeps its other entries where they are; this one goes with its thread.
        shared->workers.remove_if([&worker](const Worker &w) { return &w == &worker; });
    }

    static void watch(const std::shared_ptr<Shared> &shared)
    {
        std::unique_lock lock(shared->mutex);
        while (
            !shared->watchWake.wait_for(lock, kWatchInterval, [&] { return shared->stopping; })) {
            const Clock::time_point now = Clock::now();
            int stuck = 0;
            for (Worker &worker : shared->workers) {
                if (!worker.retired && worker.busySince
                    && now - *worker.busySince > shared->stuckAfter) {
                    worker.retired = true;
                    --shared->running;
                    ++stuck;
                }
            }
            for (int i = 0; i < stuck; ++i) {
                ++shared->replaced;
                startWorker(shared);
            }
        }
    }
};

DatabaseWorkers::DatabaseWorkers(
    const SiteConfig &config, int count, std::chrono::milliseconds stuckAfter)
    : m_shared(std::make_shared<Shared>(
        config, stuckAfter > std::chrono::milliseconds::zero() ? stuckAfter : longestWork(config)))
{
    const std::lock_guard lock(m_shared->mutex);
    for (int i = 0; i < count; ++i)
        Shared::startWorker(m_shared);
    ++m_shared->running; // the watch
    std::thread([shared = m_shared] {
        Shared::watch(shared);
        const std::lock_guard ended(shared->mutex);
        --shared->running;
        shared->ended.notify_all();
    }).detach();
}

DatabaseWorkers::~DatabaseWorkers()
{
    std::unique_lock lock(m_shared->mutex);
    m_shared->stopping = true;
    m_shared->wake.notify_all();
    m_shared->watchWake.notify_all();
    m_shared->ended.wait(lock, [this] { return m_shared->running == 0; });
}

void DatabaseWorkers::submit(Work work)
{
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->queue.push_back(std::move(work));
    }
    m_shared->wake.notify_one();
}

int DatabaseWorkers::replaced() const
{
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->replaced;
}
