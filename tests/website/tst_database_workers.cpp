#include "database_workers.h"
#include "site_config.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <future>

namespace {

// A site whose database file is missing: a worker's connection fails quietly, and the work here
// never touches it.
SiteConfig configWithoutDatabase(const QTemporaryDir &dir)
{
    SiteConfig config;
    config.databaseTemplate = QStringLiteral("sqlite:{home}/missing.sqlite");
    config.databaseHome = dir.path();
    return config;
}

} // namespace

// The site's database threads: work in order of arrival, all of it run before they end, and a
// worker stuck in one piece of work replaced so the queue moves on.
class TestDatabaseWorkers : public QObject
{
    Q_OBJECT

private slots:
    void queuedWorkRunsBeforeTheWorkersEnd();
    void aStuckWorkerIsReplaced();
    void slowWorkWithinTheLimitKeepsItsWorker();
};

void TestDatabaseWorkers::queuedWorkRunsBeforeTheWorkersEnd()
{
    QTemporaryDir dir;
    const SiteConfig config = configWithoutDatabase(dir);
    std::atomic<int> done { 0 };
    {
        DatabaseWorkers workers(config, 2);
        for (int i = 0; i < 50; ++i)
            workers.submit([&done](SiteDatabase &) { ++done; });
    }
    QCOMPARE(done.load(), 50);
}

void TestDatabaseWorkers::aStuckWorkerIsReplaced()
{
    QTemporaryDir dir;
    const SiteConfig config = configWithoutDatabase(dir);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> stuckEnded { false };
    std::atomic<bool> nextRan { false };
    {
        DatabaseWorkers workers(config, 1, std::chrono::milliseconds(300));
        workers.submit([released, &stuckEnded](SiteDatabase &) {
            released.wait();
            stuckEnded = true;
        });
        workers.submit([&nextRan](SiteDatabase &) { nextRan = true; });
        QTRY_VERIFY_WITH_TIMEOUT(nextRan.load(), 10000);
        QCOMPARE(workers.replaced(), 1);
        QVERIFY(!stuckEnded.load());
        // The workers end without waiting for the stuck one.
    }
    release.set_value();
    QTRY_VERIFY_WITH_TIMEOUT(stuckEnded.load(), 10000);
}

void TestDatabaseWorkers::slowWorkWithinTheLimitKeepsItsWorker()
{
    QTemporaryDir dir;
    const SiteConfig config = configWithoutDatabase(dir);
    std::atomic<int> done { 0 };
    DatabaseWorkers workers(config, 1, std::chrono::milliseconds(2000));
    for (int i = 0; i < 3; ++i)
        workers.submit([&done](SiteDatabase &) {
            QThread::msleep(300);
            ++done;
        });
    QTRY_COMPARE_WITH_TIMEOUT(done.load(), 3, 10000);
    QCOMPARE(workers.replaced(), 0);
}

QTEST_GUILESS_MAIN(TestDatabaseWorkers)
#include "tst_database_workers.moc"
