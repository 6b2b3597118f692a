#pragma once

// What the delete, renumber and count tests share: a local SQLite database and a server that is
// either a SQLite stand-in or the PostgreSQL fixture, the rows they hold, and a failure forced
// into one of their tables.

#include "banks/maintenance_scope.h"
#include "data/query.h"
#include "data/row_batches.h"
#include "error_text.h"
#include "postgres_fixture.h"
#include "sqlite_home_fixture.h"

#include <QTest>

#include <memory>
#include <optional>

inline const QString kStandInAddress = QStringLiteral("127.0.0.1,1433");
// An address whose stand-in file does not exist: opening it fails at once.
inline const QString kUnreachableAddress = QStringLiteral("10.255.255.1,9");

// A question row; an invalid QVariant writes a typed NULL.
struct QuestionFixture
{
    QString bank;
    QString type;
    QVariant answer = QStringLiteral("A");
    QVariant why0 = QStringLiteral("--");
    QVariant id2 = 0;
    qint64 id = 0; // 0: the database numbers it
};

class MaintenanceDatabases
{
public:
    // A fresh home with a local database and a SQLite stand-in server; call from init().
    void reset()
    {
        m_server.reset();
        m_local.reset();
        m_home = std::make_unique<SqliteHome>();
        settings = m_home->settings();
        address = kStandInAddress;
        Result<Connection> server = m_home->createServer(address);
        QVERIFY2(server.ok(), qPrintable(errorText(server)));
        m_server.emplace(std::move(server).value());
        Result<Connection> local = m_home->openLocal();
        QVERIFY2(local.ok(), qPrintable(errorText(local)));
        m_local.emplace(std::move(local).value());
    }

    // Points the server at the PostgreSQL fixture, emptied; false (after a skip or a failure)
    // when it is not there.
    bool usePostgres(PostgresFixture &pg)
    {
        if (!pg.createOrReport(__FILE__, __LINE__))
            return false;
        settings = pg.settings(m_home->path());
        address = pg.address();
        Result<Connection> server = pg.open();
        if (!server) {
            QTest::qFail(qPrintable(server.error().message), __FILE__, __LINE__);
            return false;
        }
        m_server.emplace(std::move(server).value());
        for (const char *sql : { "DROP TRIGGER IF EXISTS quelvo_fail_timu ON timu",
                 "DROP TRIGGER IF EXISTS quelvo_fail_alltype ON alltype",
                 "TRUNCATE timu, alltype RESTART IDENTITY" }) {
            if (const Result<int> done = execute(*m_server, QString::fromUtf8(sql)); !done) {
                QTest::qFail(qPrintable(done.error().message), __FILE__, __LINE__);
                return false;
            }
        }
        return true;
    }

    // usePostgres when postgres is true; a test's rows say which server it runs on (see
    // addServerRows).
    bool useServer(bool postgres, PostgresFixture &pg) { return !postgres || usePostgres(pg); }

    Connection &local() { return *m_local; }
    Connection &server() { return *m_server; }

    // The scope of Form11 (with the server) or of Form14 (local only).
    MaintenanceScope addWindow(const QString &bank) const
    {
        return { settings, bank, address, MaintenanceWindow::AddQuestion, {} };
    }
    MaintenanceScope editWindow(const QString &bank) const
    {
        return { settings, bank, std::nullopt, MaintenanceWindow::EditQuestion, {} };
    }

    Settings settings;
    QString address;

private:
    std::unique_ptr<SqliteHome> m_home;
    std::optional<Connection> m_server;
    std::optional<Connection> m_local;
};

// The rows of a test that runs on both servers: a column "postgres", false for the SQLite
// stand-in.
inline void addServerRows()
{
    QTest::addColumn<bool>("postgres");
    QTest::newRow("sqlite") << false;
    QTest::newRow("postgres") << true;
}

inline QVariant textOrNull(const QVariant &value)
{
    return value.isValid() ? value : QVariant(QMetaType::fromType<QString>());
}

// Inserts the questions in as few statements as the engine allows.
[[nodiscard]] inline bool addQuestionRows(Connection &db, const QList<QuestionFixture> &questions)
{
    if (questions.isEmpty())
        return true;
    const bool ids = questions.first().id > 0;
    QStringList columns { QStringLiteral("mantype"), QStringLiteral("Qtype"),
        QStringLiteral("answer"), QStringLiteral("why0"), QStringLiteral("id2") };
    if (ids)
        columns << QStringLiteral("id");
    QList<QVariantList> rows;
    for (const QuestionFixture &q : questions) {
        QVariantList row { q.bank, q.type, textOrNull(q.answer), textOrNull(q.why0),
            q.id2.isValid() ? q.id2 : QVariant(QMetaType::fromType<int>()) };
        if (ids)
            row << q.id;
        rows << row;
    }
    const Result<int> written = insertRowBatches(db, QStringLiteral("timu"), columns, rows);
    if (!written)
        qWarning("%s", qPrintable(written.error().message));
    return written.ok();
}

[[nodiscard]] inline bool addBankRows(Connection &db, const QStringList &banks)
{
    for (const QString &bank : banks) {
        if (!insertRow(db, QStringLiteral("alltype"), { { QStringLiteral("mantype"), bank } }))
            return false;
    }
    return true;
}

// Every question, in id order.
inline QList<Row> questionRows(Connection &db)
{
    const Result<QList<Row>> rows = selectRows(
        db, QStringLiteral("SELECT id, mantype, Qtype, id2, answer, why0 FROM timu ORDER BY id"));
    return rows ? *rows : QList<Row>();
}

inline QStringList bankNames(Connection &db)
{
    QStringList names;
    const Result<QList<Row>> rows
        = selectRows(db, QStringLiteral("SELECT mantype FROM alltype ORDER BY id"));
    for (const Row &row : rows ? *rows : QList<Row>())
        names << row.text(QStringLiteral("mantype"));
    return names;
}

inline QStringList questionBanks(Connection &db)
{
    QStringList names;
    for (const Row &row : questionRows(db))
        names << row.text(QStringLiteral("mantype"));
    return names;
}

// Makes every `event` (UPDATE or DELETE) of a table row matching `when` (a condition on OLD)
// fail inside the database, so a statement stops half-way through its rows.
[[nodiscard]] inline bool forceFailure(
    Connection &db, const QString &table, const QString &event, const QString &when)
{
    QStringList statements;
    if (db.dialect() == Dialect::PostgreSql) {
        statements << QStringLiteral(
            "CREATE OR REPLACE FUNCTION quelvo_fail() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ BEGIN RAISE EXCEPTION 'forced failure'; END $$");
        statements << QStringLiteral("CREATE TRIGGER quelvo_fail_%1 BEFORE %2 ON %1 FOR EACH ROW "
                                     "WHEN (%3) EXECUTE FUNCTION quelvo_fail()")
                          .arg(table, event, when);
    } else {
        statements << QStringLiteral("CREATE TRIGGER quelvo_fail_%1 BEFORE %2 ON %1 FOR EACH ROW "
                                     "WHEN %3 BEGIN SELECT RAISE(ABORT, 'forced failure'); END")
                          .arg(table, event, when);
    }
    for (const QString &sql : statements) {
        if (const Result<int> done = execute(db, sql); !done) {
            qWarning("%s", qPrintable(done.error().message));
            return false;
        }
    }
    return true;
}

[[nodiscard]] inline bool removeForcedFailure(Connection &db, const QString &table)
{
    const QString sql = db.dialect() == Dialect::PostgreSql
        ? QStringLiteral("DROP TRIGGER quelvo_fail_%1 ON %1").arg(table)
        : QStringLiteral("DROP TRIGGER quelvo_fail_%1").arg(table);
    return execute(db, sql).ok();
}
