#include "database_workers.h"
#include "site_config.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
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

// A site on a SQLite file that exists, so each worker holds an open connection.
SiteConfig configWithDatabase(const QTemporaryDir &dir)
{
    SiteConfig config;
    config.databaseTemplate = QStringLiteral("sqlite:{home}/site.sqlite");
    config.databaseHome = dir.path();
    QFile file(dir.filePath(QStringLiteral("site.sqlite")));
    static_cast<void>(file.open(QIODevice::WriteOnly));
    return config;
}

} // namespace

// The site's database threads: work in order of arrival, all of it run before they end, their
// connections closed by the time they are stopped, and a worker stuck in one piece of work
// replaced so the queue moves on, without holding up the stop.
class TestDatabaseWorkers : public QObject
{
    Q_OBJECT

private slots:
    void queuedWorkRunsBeforeTheWorkersEnd();
    void stopClosesEveryConnectionAndRefusesNewWork();
    void aStuckWorkerIsReplaced();
    void slowWorkWithinTheLimitKeepsItsWorker();
    void aWorkerStuckDuringTheStopIsLeftAfterItsBound();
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

void TestDatabaseWorkers::stopClosesEveryConnectionAndRefusesNewWork()
{
    QTemporaryDir dir;
    const SiteConfig config = configWithDatabase(dir);
    // Repeated: a stop that returned before its threads had let go of their connections showed
    // only now and then.
    for (int round = 0; round < 20; ++round) {
        DatabaseWorkers workers(config, 4);
        std::atomic<int> done { 0 };
        for (int i = 0; i < 8; ++i)
            QVERIFY(workers.submit([&done](SiteDatabase &) { ++done; }));
        QVERIFY(workers.stop());
        QCOMPARE(done.load(), 8);
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList());
        QVERIFY(!workers.submit([&done](SiteDatabase &) { ++done; }));
        QVERIFY(workers.stop());
        QCOMPARE(done.load(), 8);
    }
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
        // The stop ends without waiting for the stuck one, and says it was left.
        QVERIFY(!workers.stop());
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

void TestDatabaseWorkers::aWorkerStuckDuringTheStopIsLeftAfterItsBound()
{
    QTemporaryDir dir;
    const SiteConfig config = configWithoutDatabase(dir);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> started { false };
    std::atomic<bool> stuckEnded { false };
    {
        DatabaseWorkers workers(config, 1, std::chrono::milliseconds(500));
        QVERIFY(workers.submit([released, &started, &stuckEnded](SiteDatabase &) {
            started = true;
            released.wait();
            stuckEnded = true;
        }));
        QTRY_VERIFY_WITH_TIMEOUT(started.load(), 10000);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!workers.stop());
        QVERIFY(clock.elapsed() < 5000);
    }
    release.set_value();
    QTRY_VERIFY_WITH_TIMEOUT(stuckEnded.load(), 10000);
}

QTEST_GUILESS_MAIN(TestDatabaseWorkers)
#include "tst_database_workers.moc"
