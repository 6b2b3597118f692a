#include "server_pair.h"
#include "sqlite_home_fixture.h"
#include "sync/user_sync.h"

#include <QDateTime>
#include <QTest>

namespace {

const QDateTime kEarly(QDate(2026, 10, 1), QTime(9, 0, 0, 100));
const QDateTime kLate(QDate(2026, 10, 1), QTime(9, 0, 0, 101));

// A users row with every column filled from the name, stime as given.
QVariantList user(const QString &name, const QVariant &stime, const QString &digest = {})
{
    QVariantList values;
    for (const QString &column : kUserColumns) {
        if (column == QLatin1String("username"))
            values << name;
        else if (column == QLatin1String("userpass"))
            values << (digest.isEmpty() ? name + QStringLiteral("-digest") : digest);
        else if (column == QLatin1String("stime"))
            values << stime;
        else if (column == QLatin1String("exp") || column == QLatin1String("buymoney")
            || column == QLatin1String("gmoney"))
            values << 12;
        else
            values << name + QLatin1Char('.') + column;
    }
    return values;
}

// Two batches of users and part of a third.
QList<QVariantList> batchesOfUsers()
{
    QList<QVariantList> users;
    for (int i = 0; i < kBatchRows * 2 + 10; ++i)
        users << user(QStringLiteral("用户%1").arg(i), kEarly);
    return users;
}

QVariant nullTime()
{
    return QVariant(QMetaType::fromType<QDateTime>());
}

QString userpassOf(Connection &db, const QString &name)
{
    const Result<QVariant> value = selectValue(
        db, QStringLiteral("SELECT userpass FROM users WHERE username = ?"), { name });
    return value ? value->toString() : QString();
}

} // namespace

class TestUserSync : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void sameServerOnBothSidesChangesNothing();
    void leftOnlyUserArrivesWithEveryColumnNullsIncluded();
    void laterRowOverwritesTheOther_data();
    void laterRowOverwritesTheOther();
    void namesMatchExactlyNotAsPatterns();
    void duplicateNamesInTheSourceCreateOneRow();
    void sqliteServersMatchAsTheirLikeWould();
    void dryRunCountsAndWritesNothing();
    void cancelStopsBetweenBatchesAndARerunConverges();
    void serverLostMidPassIsReportedAndARerunConverges();
    void userTheTargetRefusesIsNamedAndTheOthersArrive();

private:
    ServerPair m_servers;
};

void TestUserSync::init()
{
    QUELVO_REQUIRE_SERVER_PAIR(m_servers);
}

void TestUserSync::sameServerOnBothSidesChangesNothing()
{
    Connection db = m_servers.openLeft();
    Connection again = m_servers.openLeft();
    QVERIFY(putRows(db, QStringLiteral("users"), kUserColumns,
        { user(QStringLiteral("甲"), kEarly), user(QStringLiteral("乙"), nullTime()) }));

    const PassOutcome outcome = syncUsers(db, again, {});
    QCOMPARE(outcome.end, PassEnd::Finished);
    QCOMPARE(outcome.caption, QStringLiteral("同步成功，共创建新用户:0 共覆盖数据:0"));
    QCOMPARE(outcome.message, outcome.caption);
    QCOMPARE(rowCount(db, QStringLiteral("users")), 2);
}

void TestUserSync::leftOnlyUserArrivesWithEveryColumnNullsIncluded()
{
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    QVariantList sparse = user(QStringLiteral("张三"), kEarly);
    for (const QString &column : { QStringLiteral("allt"), QStringLiteral("qq"),
             QStringLiteral("exp"), QStringLiteral("intro") })
        sparse[kUserColumns.indexOf(column)] = QVariant();
    sparse[kUserColumns.indexOf(QStringLiteral("email"))] = QString(QLatin1String(""));
    QVERIFY(putRows(left, QStringLiteral("users"), kUserColumns, { sparse }));
    QVERIFY(putRows(
        right, QStringLiteral("users"), kUserColumns, { user(QStringLiteral("李四"), kLate) }));

    const PassOutcome outcome = syncUsers(left, right, {});
    QCOMPARE(outcome.caption, QStringLiteral("同步成功，共创建新用户:2 共覆盖数据:0"));
    QCOMPARE(tableRows(left, QStringLiteral("users"), kUserColumns),
        tableRows(right, QStringLiteral("users"), kUserColumns));
    const QList<QVariantList> rows = tableRows(right, QStringLiteral("users"), kUserColumns);
    QCOMPARE(rows.size(), 2);
    const QVariantList &arrived
        = rows.at(0).at(0) == QStringLiteral("张三") ? rows.at(0) : rows.at(1);
    QVERIFY(arrived.at(kUserColumns.indexOf(QStringLiteral("qq"))).isNull());
    QCOMPARE(arrived.at(kUserColumns.indexOf(QStringLiteral("email"))).toString(), QString());
    QVERIFY(!arrived.at(kUserColumns.indexOf(QStringLiteral("email"))).isNull());
    QCOMPARE(arrived.at(kUserColumns.indexOf(QStringLiteral("stime"))).toLongLong(),
        kEarly.toMSecsSinceEpoch());
}

void TestUserSync::laterRowOverwritesTheOther_data()
{
    QTest::addColumn<QVariant>("leftTime");
    QTest::addColumn<QVariant>("rightTime");
    QTest::addColumn<QString>("winner"); // whose digest both sides hold afterwards, or "both kept"
    QTest::newRow("left later by a millisecond") << QVariant(kLate) << QVariant(kEarly) << "left";
    QTest::newRow("right later") << QVariant(kEarly) << QVariant(kLate) << "right";
    QTest::newRow("equal") << QVariant(kEarly) << QVariant(kEarly) << "both kept";
    QTest::newRow("left NULL") << nullTime() << QVariant(kLate) << "both kept";
    QTest::newRow("right NULL") << QVariant(kLate) << nullTime() << "both kept";
}

void TestUserSync::laterRowOverwritesTheOther()
{
    QFETCH(QVariant, leftTime);
    QFETCH(QVariant, rightTime);
    QFETCH(QString, winner);
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    const QString name = QStringLiteral("王五");
    QVERIFY(putRows(left, QStringLiteral("users"), kUserColumns,
        { user(name, leftTime, QStringLiteral("left-digest")) }));
    QVERIFY(putRows(right, QStringLiteral("users"), kUserColumns,
        { user(name, rightTime, QStringLiteral("right-digest")) }));

    const PassOutcome outcome = syncUsers(left, right, {});
    const int overwritten = winner == QLatin1String("both kept") ? 0 : 1;
    QCOMPARE(
        outcome.caption, QStringLiteral("同步成功，共创建新用户:0 共覆盖数据:%1").arg(overwritten));
    if (overwritten) {
        QCOMPARE(tableRows(left, QStringLiteral("users"), kUserColumns),
            tableRows(right, QStringLiteral("users"), kUserColumns));
        QCOMPARE(userpassOf(left, name), winner + QStringLiteral("-digest"));
    } else {
        QCOMPARE(userpassOf(left, name), QStringLiteral("left-digest"));
        QCOMPARE(userpassOf(right, name), QStringLiteral("right-digest"));
    }
    QCOMPARE(rowCount(right, QStringLiteral("users")), 1);
}

void TestUserSync::namesMatchExactlyNotAsPatterns()
{
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    QVERIFY(putRows(left, QStringLiteral("users"), kUserColumns,
        { user(QStringLiteral("a_b"), kLate, QStringLiteral("a_b-own")),
            user(QStringLiteral("50%"), kLate), user(QStringLiteral("o'neil"), kLate) }));
    QVERIFY(putRows(right, QStringLiteral("users"), kUserColumns,
        { user(QStringLiteral("axb"), kEarly, QStringLiteral("axb-own")),
            user(QStringLiteral("50x"), kEarly) }));

    const PassOutcome outcome = syncUsers(left, right, {});
    QCOMPARE(outcome.caption, QStringLiteral("同步成功，共创建新用户:5 共覆盖数据:0"));
    QCOMPARE(userpassOf(right, QStringLiteral("axb")), QStringLiteral("axb-own"));
    QCOMPARE(userpassOf(right, QStringLiteral("a_b")), QStringLiteral("a_b-own"));
    QCOMPARE(rowCount(right, QStringLiteral("users")), 5);
    QCOMPARE(tableRows(left, QStringLiteral("users"), kUserColumns),
        tableRows(right, QStringLiteral("users"), kUserColumns));
}

void TestUserSync::duplicateNamesInTheSourceCreateOneRow()
{
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    // Older servers have no unique index on the names.
    QVERIFY(execute(left, QStringLiteral("DROP INDEX users_username_unique")));
    QVERIFY(putRows(left, QStringLiteral("users"), kUserColumns,
        { user(QStringLiteral("重名"), kEarly), user(QStringLiteral("重名"), kEarly) }));

    const PassOutcome outcome = syncUsers(left, right, {});
    QCOMPARE(outcome.caption, QStringLiteral("同步成功，共创建新用户:1 共覆盖数据:0"));
    QCOMPARE(rowCount(right, QStringLiteral("users")), 1);
}

void TestUserSync::sqliteServersMatchAsTheirLikeWould()
{
    // The demo's stand-in servers: SQLite's LIKE takes "Editor" and "editor" for one name.
    SqliteHome home;
    Result<Connection> left = home.createServer(QStringLiteral("127.0.0.1,25159"));
    Result<Connection> right = home.createServer(QStringLiteral("127.0.0.1,18768"));
    QVERIFY(left && right);
    QVERIFY(putRows(*left, QStringLiteral("users"), kUserColumns,
        { user(QStringLiteral("Editor"), kLate, QStringLiteral("newer")),
            user(QStringLiteral("a_b"), kEarly) }));
    QVERIFY(putRows(*right, QStringLiteral("users"), kUserColumns,
        { user(QStringLiteral("editor"), kEarly, QStringLiteral("older")),
            user(QStringLiteral("axb"), kLate) }));

    const PassOutcome outcome = syncUsers(*left, *right, {});
    QCOMPARE(outcome.caption, QStringLiteral("同步成功，共创建新用户:2 共覆盖数据:1"));
    QCOMPARE(userpassOf(*right, QStringLiteral("Editor")), QStringLiteral("newer"));
    QCOMPARE(rowCount(*right, QStringLiteral("users")), 3);
    QCOMPARE(tableRows(*left, QStringLiteral("users"), kUserColumns),
        tableRows(*right, QStringLiteral("users"), kUserColumns));
}

void TestUserSync::dryRunCountsAndWritesNothing()
{
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    QVERIFY(putRows(left, QStringLiteral("users"), kUserColumns,
        { user(QStringLiteral("只在左边"), kEarly), user(QStringLiteral("两边都有"), kLate) }));
    QVERIFY(putRows(right, QStringLiteral("users"), kUserColumns,
        { user(QStringLiteral("只在右边"), kEarly), user(QStringLiteral("两边都有"), kEarly) }));
    const QList<QVariantList> leftBefore = tableRows(left, QStringLiteral("users"), kUserColumns);
    const QList<QVariantList> rightBefore = tableRows(right, QStringLiteral("users"), kUserColumns);

    SyncControl control;
    control.dryRun = true;
    const PassOutcome outcome = syncUsers(left, right, control);
    QCOMPARE(outcome.end, PassEnd::Finished);
    QCOMPARE(outcome.message, QString());
    QCOMPARE(outcome.report,
        QStringLiteral("仅预览：同步用户，向右创建新用户 1，向左创建新用户 1，向右覆盖数据 1，"
                       "向左覆盖数据 0"));
    QCOMPARE(tableRows(left, QStringLiteral("users"), kUserColumns), leftBefore);
    QCOMPARE(tableRows(right, QStringLiteral("users"), kUserColumns), rightBefore);

    // What the preview counted is what a real run does.
    const PassOutcome real = syncUsers(left, right, {});
    QCOMPARE(real.caption, QStringLiteral("同步成功，共创建新用户:2 共覆盖数据:1"));
}

void TestUserSync::cancelStopsBetweenBatchesAndARerunConverges()
{
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    const QList<QVariantList> many = batchesOfUsers();
    QVERIFY(putRows(left, QStringLiteral("users"), kUserColumns, many));

    SyncControl control;
    int batches = 0;
    control.progress = [&batches](const QString &, qint64, qint64) { ++batches; };
    control.cancelRequested = [&batches] { return batches >= 1; };
    const PassOutcome cancelled = syncUsers(left, right, control);
    QCOMPARE(cancelled.end, PassEnd::Cancelled);
    QCOMPARE(rowCount(right, QStringLiteral("users")), kBatchRows);
    QVERIFY2(cancelled.message.contains(QStringLiteral("共创建新用户:%1").arg(kBatchRows)),
        qPrintable(cancelled.message));

    const PassOutcome rerun = syncUsers(left, right, {});
    QCOMPARE(rerun.caption,
        QStringLiteral("同步成功，共创建新用户:%1 共覆盖数据:0").arg(many.size() - kBatchRows));
    QCOMPARE(tableRows(left, QStringLiteral("users"), kUserColumns),
        tableRows(right, QStringLiteral("users"), kUserColumns));
}

void TestUserSync::serverLostMidPassIsReportedAndARerunConverges()
{
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    const QList<QVariantList> many = batchesOfUsers();
    QVERIFY(putRows(left, QStringLiteral("users"), kUserColumns, many));

    bool cut = false;
    const SyncControl control = m_servers.cutOffAtFirstProgress(right, cut);
    const PassOutcome failed = syncUsers(left, right, control);
    QVERIFY(cut);
    QCOMPARE(failed.end, PassEnd::Failed);
    QVERIFY2(failed.message.contains(QStringLiteral("向右创建新用户"))
            && failed.message.contains(QStringLiteral("共创建新用户:%1").arg(kBatchRows)),
        qPrintable(failed.message));

    Connection again = m_servers.openRight();
    QCOMPARE(rowCount(again, QStringLiteral("users")), kBatchRows);
    const PassOutcome rerun = syncUsers(left, again, {});
    QCOMPARE(rerun.end, PassEnd::Finished);
    QCOMPARE(tableRows(left, QStringLiteral("users"), kUserColumns),
        tableRows(again, QStringLiteral("users"), kUserColumns));
}

void TestUserSync::userTheTargetRefusesIsNamedAndTheOthersArrive()
{
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    QVERIFY(execute(right,
        QStringLiteral("ALTER TABLE users ADD CONSTRAINT no_guest CHECK (username <> '访客')")));
    QVERIFY(putRows(left, QStringLiteral("users"), kUserColumns,
        { user(QStringLiteral("甲"), kEarly), user(QStringLiteral("访客"), kLate),
            user(QStringLiteral("乙"), kLate) }));
    QVERIFY(putRows(
        right, QStringLiteral("users"), kUserColumns, { user(QStringLiteral("丙"), kEarly) }));

    const PassOutcome outcome = syncUsers(left, right, {});
    QCOMPARE(outcome.end, PassEnd::Failed);
    QVERIFY2(outcome.message.contains(QStringLiteral("共创建新用户:3 共覆盖数据:0"))
            && outcome.message.contains(QStringLiteral("【访客】"))
            && outcome.message.contains(QStringLiteral("no_guest")),
        qPrintable(outcome.message));
    QCOMPARE(rowCount(right, QStringLiteral("users")), 3);
    QCOMPARE(rowCount(left, QStringLiteral("users")), 4);
}

QTEST_GUILESS_MAIN(TestUserSync)
#include "tst_user_sync.moc"
