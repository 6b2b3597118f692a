#include "data/query.h"
#include "data/server_session.h"
#include "data/settings.h"

#include "error_text.h"
#include "postgres_fixture.h"
#include "sqlite_home_fixture.h"

#include <QElapsedTimer>
#include <QTest>

// The kept server session: a write that ran into a lock held by another connection has waited
// its whole bound already, and is not run a second time (which would double the wait).
class TestServerSession : public QObject
{
    Q_OBJECT

private slots:
    void aLockTimeOutIsNotRunAgain();

private:
    PostgresFixture m_pg;
};

void TestServerSession::aLockTimeOutIsNotRunAgain()
{
    QUELVO_REQUIRE_POSTGRES(m_pg);
    const bool sqlServer = PostgresFixture::isSqlServer();
    SqliteHome home;
    Settings settings = m_pg.settings(home.path());
    settings.statementTimeoutSeconds = 1;

    ServerSession session;
    int runs = 0;
    const std::function<Result<QVariant>(Connection &)> count = [&runs](Connection &connection) {
        ++runs;
        return selectValue(connection, QStringLiteral("select count(*) from users"));
    };
    // A first write, so the connection counts as kept from earlier work.
    const Result<QVariant> first = session.write(settings, m_pg.address(), count);
    QVERIFY2(first.ok(), qPrintable(errorText(first)));
    runs = 0;

    Result<Connection> holder = m_pg.open();
    QVERIFY(holder.ok());
    auto held = Transaction::begin(*holder);
    QVERIFY(held.ok());
    QVERIFY(execute(*holder,
        sqlServer ? QStringLiteral("SELECT COUNT(*) FROM users WITH (TABLOCKX, HOLDLOCK)")
                  : QStringLiteral("LOCK TABLE users IN ACCESS EXCLUSIVE MODE"))
                .ok());
    QElapsedTimer clock;
    clock.start();
    const Result<QVariant> locked = session.write(settings, m_pg.address(), count);
    QVERIFY(!locked.ok());
    QCOMPARE(locked.error().number, kErrorNetwork);
    QVERIFY(!locked.error().linkLost);
    QCOMPARE(runs, 1);
    QVERIFY(clock.elapsed() < 10000);
}

QTEST_GUILESS_MAIN(TestServerSession)
#include "tst_server_session.moc"
