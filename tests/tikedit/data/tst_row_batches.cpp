#include "data/query.h"
#include "data/row_batches.h"
#include "error_text.h"
#include "postgres_fixture.h"
#include "question_values.h"
#include "sqlite_home_fixture.h"
#include "sync/question_sync.h"

#include <QSet>
#include <QTest>

namespace {

// n question rows told apart by id2, the key the import pairs ids by.
QList<QVariantList> numberedQuestions(int count)
{
    const qsizetype id2 = kQuestionColumns.indexOf(QStringLiteral("id2"));
    QList<QVariantList> rows;
    for (int i = 0; i < count; ++i) {
        QVariantList row = questionValues(
            QStringLiteral("批量题库"), QStringLiteral("第%1题").arg(i), QStringLiteral("单选题"));
        row[id2] = i;
        rows << row;
    }
    return rows;
}

// Every id came back once and points at the row it was returned for.
void verifyPairedIds(Connection &db, const QList<qint64> &ids, int count)
{
    QCOMPARE(ids.size(), count);
    QCOMPARE(QSet<qint64>(ids.cbegin(), ids.cend()).size(), count);
    for (const int i : { 0, count / 2, count - 1 }) {
        const Result<QVariant> id2
            = selectValue(db, QStringLiteral("SELECT id2 FROM timu WHERE id = ?"), { ids[i] });
        QVERIFY(id2);
        QCOMPARE(id2->toInt(), i);
    }
}

qint64 questionCount(Connection &db)
{
    const Result<QVariant> count = selectValue(db, QStringLiteral("SELECT COUNT(*) FROM timu"));
    return count ? count->toLongLong() : -1;
}

} // namespace

// The multi-row inserts sync and import share, with each engine's bounds on one statement.
class TestRowBatches : public QObject
{
    Q_OBJECT

private slots:
    void statementsStayWithinBounds_data();
    void statementsStayWithinBounds();
    void idsPairWithRowsAcrossStatementsOnSqlite();
    void idsPairWithRowsAcrossStatementsOnPostgres();
    void failureInALaterStatementLeavesNoRow();
    void rowsJoinTheCallersTransaction_data();
    void rowsJoinTheCallersTransaction();

private:
    // The PostgreSQL test database, without the questions an earlier case left.
    Result<Connection> openPostgres();

    PostgresFixture m_pg;
};

Result<Connection> TestRowBatches::openPostgres()
{
    Result<Connection> db = m_pg.open();
    if (db) {
        if (Result<int> emptied = execute(*db, QStringLiteral("DELETE FROM timu")); !emptied)
            return emptied.error();
    }
    return db;
}

void TestRowBatches::statementsStayWithinBounds_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<int>("rows");
    QTest::addColumn<qint64>("bytesPerRow");
    QTest::addColumn<QList<qsizetype>>("ends");

    const qint64 small = 100;
    // 27 parameters a row: 2,000 / 27 = 74 rows on SQL Server, 4,000 / 27 = 148 on PostgreSQL,
    // and SQLite's 30,000 meets the 1,000-row limit first.
    QTest::newRow("SQL Server") << int(Dialect::SqlServer) << 150 << small
                                << QList<qsizetype> { 74, 148, 150 };
    QTest::newRow("PostgreSQL") << int(Dialect::PostgreSql) << 150 << small
                                << QList<qsizetype> { 148, 150 };
    QTest::newRow("SQLite") << int(Dialect::Sqlite) << 1500 << small
                            << QList<qsizetype> { 1000, 1500 };
    QTest::newRow("Jet, one row a statement")
        << int(Dialect::Access) << 3 << small << QList<qsizetype> { 1, 2, 3 };
    QTest::newRow("pictures fill statements by bytes")
        << int(Dialect::PostgreSql) << 5 << qint64(3 * 1024 * 1024) << QList<qsizetype> { 2, 4, 5 };
    QTest::newRow("a row over the byte bound goes alone")
        << int(Dialect::Sqlite) << 2 << qint64(20 * 1024 * 1024) << QList<qsizetype> { 1, 2 };
    QTest::newRow("no rows") << int(Dialect::Sqlite) << 0 << small << QList<qsizetype> {};
}

void TestRowBatches::statementsStayWithinBounds()
{
    QFETCH(int, dialect);
    QFETCH(int, rows);
    QFETCH(qint64, bytesPerRow);
    QFETCH(QList<qsizetype>, ends);
    QCOMPARE(statementEnds(statementBounds(Dialect(dialect)), kQuestionColumns.size(),
                 QList<qint64>(rows, bytesPerRow)),
        ends);
}

void TestRowBatches::idsPairWithRowsAcrossStatementsOnSqlite()
{
    SqliteHome home;
    Result<Connection> server = home.createServer(QStringLiteral("127.0.0.1,1433"));
    QVERIFY(server);
    const Result<QList<qint64>> ids = insertRowBatchesReturningIds(*server, QStringLiteral("timu"),
        kQuestionColumns, numberedQuestions(1200), { QStringLiteral("id2") });
    QVERIFY2(ids, ids ? "" : qPrintable(ids.error().message));
    verifyPairedIds(*server, *ids, 1200);
}

void TestRowBatches::idsPairWithRowsAcrossStatementsOnPostgres()
{
    QUELVO_REQUIRE_POSTGRES(m_pg);
    Result<Connection> server = openPostgres();
    QVERIFY2(server, qPrintable(errorText(server)));
    const Result<QList<qint64>> ids = insertRowBatchesReturningIds(*server, QStringLiteral("timu"),
        kQuestionColumns, numberedQuestions(300), { QStringLiteral("id2") });
    QVERIFY2(ids, ids ? "" : qPrintable(ids.error().message));
    verifyPairedIds(*server, *ids, 300);
}

void TestRowBatches::failureInALaterStatementLeavesNoRow()
{
    QUELVO_REQUIRE_POSTGRES(m_pg);
    Result<Connection> server = openPostgres();
    QVERIFY2(server, qPrintable(errorText(server)));
    QList<QVariantList> rows = numberedQuestions(300);
    // PostgreSQL refuses text in the integer column, in the third statement.
    rows.last()[kQuestionColumns.indexOf(QStringLiteral("id2"))] = QStringLiteral("第三句");
    QVERIFY(!insertRowBatches(*server, QStringLiteral("timu"), kQuestionColumns, rows));
    QCOMPARE(questionCount(*server), 0);

    rows.first().removeLast();
    const Result<int> uneven
        = insertRowBatches(*server, QStringLiteral("timu"), kQuestionColumns, rows);
    QVERIFY(!uneven);
    QCOMPARE(uneven.error().message, QStringLiteral("第 1 行的值个数与列数不符"));
}

void TestRowBatches::rowsJoinTheCallersTransaction_data()
{
    QTest::addColumn<bool>("postgres");
    QTest::addColumn<bool>("commit");
    QTest::newRow("SQLite, rolled back") << false << false;
    QTest::newRow("SQLite, committed") << false << true;
    QTest::newRow("PostgreSQL, rolled back") << true << false;
    QTest::newRow("PostgreSQL, committed") << true << true;
}

void TestRowBatches::rowsJoinTheCallersTransaction()
{
    QFETCH(bool, postgres);
    QFETCH(bool, commit);
    SqliteHome home;
    if (postgres)
        QUELVO_REQUIRE_POSTGRES(m_pg);
    Result<Connection> db
        = postgres ? openPostgres() : home.createServer(QStringLiteral("127.0.0.1,1433"));
    QVERIFY2(db, qPrintable(errorText(db)));
    {
        Result<Transaction> transaction = Transaction::begin(*db);
        QVERIFY2(transaction, qPrintable(errorText(transaction)));
        // Enough rows for several statements on either engine.
        const Result<int> written = insertRowBatches(
            *db, QStringLiteral("timu"), kQuestionColumns, numberedQuestions(1200));
        QVERIFY2(written, qPrintable(errorText(written)));
        QCOMPARE(*written, 1200);
        QVERIFY(db->inTransaction());
        if (commit)
            QVERIFY(transaction->commit());
    }
    QVERIFY(!db->inTransaction());
    QCOMPARE(questionCount(*db), commit ? 1200 : 0);
}

QTEST_GUILESS_MAIN(TestRowBatches)
#include "tst_row_batches.moc"
