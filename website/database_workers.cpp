#include "database_workers.h"

#include "site_database.h"

DatabaseWorkers::DatabaseWorkers(const SiteConfig &config, int count)
{
    m_threads.reserve(count);
    for (int i = 0; i < count; ++i)
        m_threads.emplace_back([this, &config] { serve(config); });
}

DatabaseWorkers::~DatabaseWorkers()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

void DatabaseWorkers::submit(Work work)
{
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(work));
    }
    m_wake.notify_one();
}

void DatabaseWorkers::serve(const SiteConfig &config)
{
    // Made and destroyed on this thread, as its connection requires; opened at once, so the
    // first logins do not wait for it.
    SiteDatabase database(config);
    database.openAhead();
    for (;;) {
        Work work;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            work = std::move(m_queue.front());
            m_queue.pop_front();
        }
        work(database);
    }
}
