#include "data/database.h"
#include "data/query.h"
#include "data/row_batches.h"
#include "data/schema.h"

#include "data_model_columns.h"
#include "error_text.h"
#include "postgres_fixture.h"
#include "sqlite_home_fixture.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTest>

// Every test runs once per engine: the SQLite file Tikedit keeps locally (and the demo uses as
// a server) and PostgreSQL reached through psqlODBC.
#define OPEN_ENGINE(var)                                                                           \
    QFETCH(QString, engine);                                                                       \
    if (engine == QLatin1String("postgresql"))                                                     \
        QUELVO_REQUIRE_POSTGRES(m_pg);                                                             \
    Result<Connection> var = openEngine(engine);                                                   \
    QVERIFY2(var.ok(), qPrintable(errorText(var)));                                                \
    QVERIFY(emptyTables(*var))

namespace {

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(42);
    for (char &byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    bytes[0] = '\0'; // a zero byte must not end the value
    return bytes;
}

QStringList lowerNames(const QSqlRecord &record)
{
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i).toLower();
    names.sort();
    return names;
}

QStringList sortedLower(QStringList names)
{
    for (QString &name : names)
        name = name.toLower();
    names.sort();
    return names;
}

} // namespace

class TestQuery : public QObject
{
    Q_OBJECT

    PostgresFixture m_pg;
    SqliteHome m_home;

    Result<Connection> openEngine(const QString &engine)
    {
        if (engine == QLatin1String("postgresql"))
            return m_pg.open();
        return m_home.createServer(QStringLiteral("127.0.0.1,1"));
    }

    static bool emptyTables(Connection &connection)
    {
        for (const char *table : { "timu", "alltype", "users", "buylist", "conf" }) {
            if (!execute(connection, QStringLiteral("DELETE FROM ") + QLatin1String(table)).ok())
                return false;
        }
        return true;
    }

    static void addEngines()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }

private slots:
    void schemaHasEveryColumn_data() { addEngines(); }
    void schemaHasEveryColumn()
    {
        OPEN_ENGINE(db);
        const QSqlDatabase sql = db->database();
        QStringList timu = lowerNames(sql.record(QStringLiteral("timu")));
        if (engine == QLatin1String("sqlite")) {
            // The local database links each row to its server row.
            QVERIFY(timu.removeOne(QStringLiteral("sid")));
        }
        QCOMPARE(timu, sortedLower(kTimuColumns));
        QCOMPARE(lowerNames(sql.record(QStringLiteral("alltype"))), sortedLower(kAlltypeColumns));
        QCOMPARE(lowerNames(sql.record(QStringLiteral("users"))), sortedLower(kUsersColumns));
        QCOMPARE(lowerNames(sql.record(QStringLiteral("buylist"))), sortedLower(kBuylistColumns));
        QCOMPARE(lowerNames(sql.record(QStringLiteral("conf"))), sortedLower(kConfColumns));
    }

    void schemaCanBeAppliedAgain_data() { addEngines(); }
    void schemaCanBeAppliedAgain()
    {
        OPEN_ENGINE(db);
        QVERIFY(insertRow(*db, "alltype", { { "mantype", QStringLiteral("留下") } }).ok());
        const Result<void> again = applySchema(*db);
        QVERIFY2(again.ok(), qPrintable(errorText(again)));
        QCOMPARE(selectValue(*db, "SELECT COUNT(*) FROM alltype")->toInt(), 1);
    }

    void everyColumnTypeRoundTrips_data() { addEngines(); }
    void everyColumnTypeRoundTrips()
    {
        OPEN_ENGINE(db);
        const QByteArray picture = randomBytes(1024 * 1024);
        const QString longText = QStringLiteral("长文本‘引号’ ").repeated(20000);
        const QDateTime when(QDate(2026, 12, 24), QTime(8, 30, 15));
        const QList<Field> fields = {
            { "id2", 32767 },
            { "mantype", QStringLiteral("电工基础(2026) 'A'") },
            { "QUESTION", longText },
            { "Qtype", QStringLiteral("单选题") },
            { "nandu", QStringLiteral("普通") },
            { "SA", QStringLiteral("选项A") },
            { "SB", QString("") },
            { "SC", QVariant(QMetaType::fromType<QString>()) },
            { "answer", QStringLiteral("任意") },
            { "why0", QStringLiteral("--\r\n") },
            { "adder", QStringLiteral("张三") },
            { "stime", when },
            { "QJPG", picture },
            { "AJPG", QByteArray() },
            { "BJPG", QByteArray("") },
        };
        const Result<qint64> id = insertRow(*db, "timu", fields);
        QVERIFY2(id.ok(), qPrintable(errorText(id)));

        const Result<std::optional<Row>> read
            = selectFirstRow(*db, "SELECT * FROM timu WHERE id = ?", { *id });
        QVERIFY2(read.ok(), qPrintable(errorText(read)));
        QVERIFY(read->has_value());
        const Row &row = **read;
        QCOMPARE(row.integer("id"), *id);
        QCOMPARE(row.integer("id2"), 32767);
        QCOMPARE(row.text("mantype"), QStringLiteral("电工基础(2026) 'A'"));
        QCOMPARE(row.text("QUESTION").size(), longText.size());
        QCOMPARE(row.text("QUESTION"), longText);
        QCOMPARE(row.text("qtype"), QStringLiteral("单选题"));
        QCOMPARE(row.text("ANSWER"), QStringLiteral("任意"));
        QCOMPARE(row.text("why0"), QStringLiteral("--\r\n"));
        QCOMPARE(row.dateTime("stime"), when);
        QCOMPARE(row.bytes("QJPG").size(), picture.size());
        QVERIFY(row.bytes("QJPG") == picture);
        QVERIFY(row.isNull("AJPG"));
        QVERIFY(row.isNull("SC"));
        QVERIFY(row.isNull("SD")); // never written
        QVERIFY(!row.isNull("SB"));
        QCOMPARE(row.text("SB"), QString(""));
        QVERIFY(!row.isNull("BJPG"));
        QCOMPARE(row.bytes("BJPG"), QByteArray(""));
    }

    void profileColumnsRoundTrip_data() { addEngines(); }
    void profileColumnsRoundTrip()
    {
        OPEN_ENGINE(db);
        QList<Field> fields;
        for (const QString &column : kUsersColumns) {
            if (column == "stime")
                fields << Field { column, QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)) };
            else if (column == "exp" || column == "buymoney" || column == "gmoney")
                fields << Field { column, 7 };
            else
                fields << Field { column, column + QStringLiteral("·值") };
        }
        QVERIFY2(insertRowBatches(*db, "users", kUsersColumns, { [&] {
            QVariantList values;
            for (const Field &f : fields)
                values << f.value;
            return values;
        }() })
                     .ok(),
            "insert users");
        const Result<std::optional<Row>> read = selectFirstRow(*db, "SELECT * FROM users");
        QVERIFY(read.ok() && read->has_value());
        for (const Field &field : fields) {
            if (field.value.metaType().id() == QMetaType::QDateTime)
                QCOMPARE((*read)->dateTime(field.column), field.value.toDateTime());
            else
                QCOMPARE((*read)->text(field.column), field.value.toString());
        }
    }

    void keyMatchIsExact_data() { addEngines(); }
    void keyMatchIsExact()
    {
        OPEN_ENGINE(db);
        const QStringList names = {
            "A_",
            "AB",
            "A%",
            "AxyZ",
            "a'b",
            "[x]",
            "x",
            "数学",
            "数学1",
            "C:\\d",
            "C:\\\\d",
            "100%",
            "1000",
            "_",
            "%",
            "[",
            "]",
            "'",
        };
        QList<QVariantList> rows;
        for (const QString &name : names)
            rows << QVariantList { name };
        QVERIFY(insertRowBatches(*db, "alltype", { "mantype" }, rows).ok());
        for (const QString &name : names) {
            const Result<QList<Row>> found = selectRows(*db,
                "SELECT mantype FROM alltype WHERE " + likeExact("mantype"), { escapeLike(name) });
            QVERIFY2(found.ok(), qPrintable(errorText(found)));
            QCOMPARE(found->size(), 1);
            QCOMPARE(found->first().text("mantype"), name);
        }
        // Deleting "A_" leaves "AB" alone.
        QCOMPARE(*execute(*db, "DELETE FROM alltype WHERE " + likeExact("mantype"),
                     { escapeLike("A_") }),
            1);
        QCOMPARE(selectValue(*db, "SELECT COUNT(*) FROM alltype")->toInt(), names.size() - 1);
    }

    // Past the longest LIKE pattern of an engine (8,000 bytes on SQL Server, 50,000 on SQLite) the
    // match switches to "=": a twin that differs only by a trailing space still stays apart.
    void wholeTextMatchHoldsForAnyLength_data() { addEngines(); }
    void wholeTextMatchHoldsForAnyLength()
    {
        OPEN_ENGINE(db);
        const QString shortText = QStringLiteral("𠮷 a_%[");
        const QString longText = QString(20000, QChar(0x6570)) + QStringLiteral("_%😀");
        QList<QVariantList> rows;
        for (const QString &text : { shortText, longText })
            rows << QVariantList { text, QStringLiteral("A") }
                 << QVariantList { text + QLatin1Char(' '), QStringLiteral("A") };
        QVERIFY(insertRowBatches(*db, "timu", { "QUESTION", "answer" }, rows).ok());
        for (const QString &text : { shortText, longText, longText + QLatin1Char(' ') }) {
            QVariantList binds;
            const QString match = exactTextMatch(db->dialect(), "QUESTION", text, binds);
            const Result<QList<Row>> found
                = selectRows(*db, "SELECT QUESTION FROM timu WHERE " + match, binds);
            QVERIFY2(found.ok(), qPrintable(errorText(found)));
            QCOMPARE(found->size(), 1);
            QCOMPARE(found->first().text("QUESTION"), text);
        }
    }

    void escapeLikeMarksEverySpecialCharacter()
    {
        QCOMPARE(
            escapeLike(QStringLiteral("a\\b%c_d[e]f'g")), QStringLiteral("a\\\\b\\%c\\_d\\[e]f'g"));
        QCOMPARE(likeExact("mantype"), QStringLiteral("mantype LIKE ? ESCAPE '\\'"));
    }

    void newIdBelongsToTheInsertedRow_data() { addEngines(); }
    void newIdBelongsToTheInsertedRow()
    {
        OPEN_ENGINE(first);
        Result<Connection> second = openEngine(engine);
        QVERIFY(second.ok());
        const Result<qint64> a = insertRow(*first, "alltype", { { "mantype", "a" } });
        // Another session inserting in between must not change what the first one reads.
        const Result<qint64> b = insertRow(*second, "alltype", { { "mantype", "b" } });
        const Result<qint64> c = insertRow(*first, "timu", { { "mantype", "c" } });
        QVERIFY2(
            a.ok() && b.ok() && c.ok(), qPrintable(errorText(a) + errorText(b) + errorText(c)));
        QVERIFY(*b > *a);
        QCOMPARE(
            selectValue(*first, "SELECT mantype FROM alltype WHERE id = ?", { *a })->toString(),
            QStringLiteral("a"));
        QCOMPARE(
            selectValue(*first, "SELECT mantype FROM alltype WHERE id = ?", { *b })->toString(),
            QStringLiteral("b"));
        QCOMPARE(selectValue(*first, "SELECT mantype FROM timu WHERE id = ?", { *c })->toString(),
            QStringLiteral("c"));
        const Result<qint64> defaults = insertRow(*first, "alltype", {});
        QVERIFY2(defaults.ok(), qPrintable(errorText(defaults)));
        QVERIFY(*defaults > *b);
    }

    void copyingRowsPassesNullsOn_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("target");
        QTest::newRow("sqlite to postgresql") << "sqlite"
                                              << "postgresql";
        QTest::newRow("postgresql to sqlite") << "postgresql"
                                              << "sqlite";
    }
    void copyingRowsPassesNullsOn()
    {
        QFETCH(QString, target);
        QUELVO_REQUIRE_POSTGRES(m_pg);
        OPEN_ENGINE(source);
        Result<Connection> destination = openEngine(target);
        QVERIFY(destination.ok());
        QVERIFY(emptyTables(*destination));
        QVERIFY(insertRow(*source, "timu",
            { { "mantype", QStringLiteral("复制") }, { "QJPG", QByteArray("\x00\xff", 2) },
                { "stime", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)) } })
                    .ok());
        const Result<QList<Row>> rows = selectRows(
            *source, "SELECT mantype, QUESTION, id2, stime, QJPG, AJPG, ANSWERSELF FROM timu");
        QVERIFY(rows.ok());
        QCOMPARE(rows->size(), 1);
        const Row &original = rows->first();
        QList<Field> copy;
        for (const QString &name : original.names())
            copy << Field { name, original.value(name) };
        const Result<qint64> id = insertRow(*destination, "timu", copy);
        QVERIFY2(id.ok(), qPrintable(errorText(id)));
        const Result<std::optional<Row>> copied
            = selectFirstRow(*destination, "SELECT * FROM timu WHERE id = ?", { *id });
        QVERIFY(copied.ok() && copied->has_value());
        const Row &row = **copied;
        QCOMPARE(row.text("mantype"), QStringLiteral("复制"));
        QCOMPARE(row.bytes("QJPG"), QByteArray("\x00\xff", 2));
        QCOMPARE(row.dateTime("stime"), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
        for (const char *column : { "QUESTION", "id2", "AJPG", "ANSWERSELF" })
            QVERIFY2(row.isNull(QLatin1String(column)), column);
    }

    void bulkInsertSpansSeveralStatements_data() { addEngines(); }
    void bulkInsertSpansSeveralStatements()
    {
        OPEN_ENGINE(db);
        QList<QVariantList> rows;
        for (int i = 0; i < 2345; ++i)
            rows << QVariantList { QStringLiteral("题库%1").arg(i), i };
        const Result<int> written
            = insertRowBatches(*db, "alltype", { "mantype", "download" }, rows);
        QVERIFY2(written.ok(), qPrintable(errorText(written)));
        QCOMPARE(*written, 2345);
        QCOMPARE(
            selectValue(*db, "SELECT SUM(download) FROM alltype")->toLongLong(), 2345LL * 2344 / 2);
        QVERIFY(
            !insertRowBatches(*db, "alltype", { "mantype", "download" }, { { "only one" } }).ok());
    }

    void updateRowsBindsValuesThenWhere_data() { addEngines(); }
    void updateRowsBindsValuesThenWhere()
    {
        OPEN_ENGINE(db);
        QVERIFY(insertRowBatches(*db, "timu", { "mantype", "Qtype", "id2" },
            { { "b", QStringLiteral("单选题"), 1 }, { "b", QStringLiteral("多选题"), 2 } })
                    .ok());
        const Result<int> changed = updateRows(*db, "timu", { { "id2", 9 }, { "answer", "A" } },
            likeExact("mantype") + " AND " + likeExact("Qtype"),
            { "b", escapeLike(QStringLiteral("单选题")) });
        QVERIFY2(changed.ok(), qPrintable(errorText(changed)));
        QCOMPARE(*changed, 1);
        QCOMPARE(selectValue(*db, "SELECT SUM(id2) FROM timu")->toInt(), 11);
    }

    void transactionRollsBackUnlessCommitted_data() { addEngines(); }
    void transactionRollsBackUnlessCommitted()
    {
        OPEN_ENGINE(db);
        {
            Result<Transaction> transaction = Transaction::begin(*db);
            QVERIFY(transaction.ok());
            QVERIFY(insertRow(*db, "alltype", { { "mantype", "dropped" } }).ok());
        }
        {
            Result<Transaction> transaction = Transaction::begin(*db);
            QVERIFY(transaction.ok());
            QVERIFY(insertRow(*db, "alltype", { { "mantype", "kept" } }).ok());
            QVERIFY(transaction->commit().ok());
        }
        const Result<QList<Row>> rows = selectRows(*db, "SELECT mantype FROM alltype");
        QVERIFY(rows.ok());
        QCOMPARE(rows->size(), 1);
        QCOMPARE(rows->first().text("mantype"), QStringLiteral("kept"));
    }

    // Our PostgreSQL templates switch psqlODBC's statement-level rollback off (no SAVEPOINT
    // around every statement): a failed statement then fails its transaction, and nothing written
    // before it in that transaction stays; the connection goes on working.
    void failedStatementLeavesNothingOfItsTransaction_data() { addEngines(); }
    void failedStatementLeavesNothingOfItsTransaction()
    {
        OPEN_ENGINE(db);
        {
            Result<Transaction> transaction = Transaction::begin(*db);
            QVERIFY(transaction.ok());
            QVERIFY(insertRow(*db, "alltype", { { "mantype", "before the failure" } }).ok());
            QVERIFY(!execute(*db, "INSERT INTO alltype (no_such_column) VALUES (?)", { 1 }).ok());
        }
        QVERIFY(insertRow(*db, "alltype", { { "mantype", "afterwards" } }).ok());
        const Result<QList<Row>> rows = selectRows(*db, "SELECT mantype FROM alltype");
        QVERIFY2(rows.ok(), qPrintable(errorText(rows)));
        QCOMPARE(rows->size(), 1);
        QCOMPARE(rows->first().text("mantype"), QStringLiteral("afterwards"));
    }

    void readsStopAndReportEmptyResults_data() { addEngines(); }
    void readsStopAndReportEmptyResults()
    {
        OPEN_ENGINE(db);
        QVERIFY(
            insertRowBatches(*db, "alltype", { "mantype" }, { { "1" }, { "2" }, { "3" } }).ok());
        int visited = 0;
        QVERIFY(forEachRow(*db, "SELECT mantype FROM alltype ORDER BY id", {}, [&](const Row &row) {
            ++visited;
            return row.text("mantype") != "2";
        }).ok());
        QCOMPARE(visited, 2);
        // The connection is free for the next statement after an early stop.
        QCOMPARE(selectValue(*db, "SELECT COUNT(*) FROM alltype")->toInt(), 3);

        const Result<std::optional<Row>> none
            = selectFirstRow(*db, "SELECT * FROM alltype WHERE id < 0");
        QVERIFY(none.ok());
        QVERIFY(!none->has_value());
        const Result<QVariant> noValue
            = selectValue(*db, "SELECT mantype FROM alltype WHERE id < 0");
        QVERIFY(noValue.ok());
        QVERIFY(!noValue->isValid());
    }

    void statementErrorsCarryDriverNumbers_data() { addEngines(); }
    void statementErrorsCarryDriverNumbers()
    {
        OPEN_ENGINE(db);
        const Result<QList<Row>> missing = selectRows(*db, "SELECT * FROM no_such_table");
        QVERIFY(!missing.ok());
        QVERIFY(missing.error().number != 0);
        QVERIFY(missing.error().number != kErrorCannotConnect);
        QVERIFY(missing.error().number != kErrorNetwork);
        QVERIFY2(
            missing.error().message.contains("no_such_table"), qPrintable(missing.error().message));
        // The connection stays usable after a failed statement.
        QVERIFY(selectValue(*db, "SELECT COUNT(*) FROM timu").ok());
    }

    void lostLinkIsNetworkError()
    {
        QUELVO_REQUIRE_POSTGRES(m_pg);
        Result<Connection> victim = m_pg.open();
        Result<Connection> admin = m_pg.open();
        QVERIFY(victim.ok() && admin.ok());
        const bool sqlServer = PostgresFixture::isSqlServer();
        const Result<QVariant> pid
            = selectValue(*victim, sqlServer ? "SELECT @@SPID" : "SELECT pg_backend_pid()");
        QVERIFY(pid.ok());
        // KILL takes no parameter; the session id is a number the server gave.
        QVERIFY((sqlServer ? execute(*admin, QStringLiteral("KILL %1").arg(pid->toInt()))
                           : execute(*admin, "SELECT pg_terminate_backend(?)", { pid->toInt() }))
                    .ok());
        const Result<QVariant> after = selectValue(*victim, "SELECT COUNT(*) FROM alltype");
        QVERIFY(!after.ok());
        QCOMPARE(after.error().number, kErrorNetwork);
        QVERIFY2(after.error().linkLost, qPrintable(after.error().message));
    }

    void fieldsAreFoundWithoutRegardToCase()
    {
        Row row({ "question", "QTYPE", "Answer" }, { "q", "t", QVariant() });
        QCOMPARE(row.text("QUESTION"), QStringLiteral("q"));
        QCOMPARE(row.text("Qtype"), QStringLiteral("t"));
        QVERIFY(row.isNull("ANSWER"));
        QVERIFY(!row.contains("sid"));
        QVERIFY(!row.value("sid").isValid());
        row.setValue("SID", "5");
        row.setValue("ANSWER", "A");
        QCOMPARE(row.names(), QStringList({ "question", "QTYPE", "Answer", "SID" }));
        QCOMPARE(row.text("answer"), QStringLiteral("A"));
        QCOMPARE(row.integer("sid"), 5);
        QCOMPARE(row.integer("question", -1), -1);
    }
};

QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
