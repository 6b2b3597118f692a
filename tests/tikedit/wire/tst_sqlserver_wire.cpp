#include "authoring/question_rows.h"
#include "data/database.h"
#include "data/query.h"

#include "error_text.h"
#include "tds_listener.h"

#include <QElapsedTimer>
#include <QTest>

// What our client sends to SQL Server through FreeTDS (Debian's tdsodbc), recorded by a small TDS
// listener on loopback. This checks our side of the wire only: the listener answers minimally and
// is no stand-in for SQL Server, whose behaviour the server tests check where one runs.

namespace {

bool freeTdsInstalled()
{
    // unixODBC names its drivers in odbcinst.ini; without FreeTDS the open fails with IM002.
    return QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"));
}

Result<Connection> openListener(const TdsListener &listener, int statementTimeoutSeconds = 10)
{
    OpenOptions options;
    options.timeoutSeconds = 5;
    options.statementTimeoutSeconds = statementTimeoutSeconds;
    return Connection::open(TdsListener::connectionTemplate(listener.port()), options);
}

QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.left(24).toHex(' '));
}

// The requests that carry a statement of ours (not the driver's own queries at connect).
QList<TdsRequest> statementsWith(const QList<TdsRequest> &requests, const QString &marker)
{
    QList<TdsRequest> found;
    for (const TdsRequest &request : requests) {
        if (request.sql.contains(marker))
            found << request;
    }
    return found;
}

int attentions(const QList<TdsRequest> &requests)
{
    int count = 0;
    for (const TdsRequest &request : requests)
        count += request.kind == TdsRequest::Kind::Attention;
    return count;
}

} // namespace

class TestSqlServerWire : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (!freeTdsInstalled())
            QSKIP("Qt's ODBC driver is not installed");
    }

    // SET options sent inside a procedure call (a server cursor) are restored when it returns;
    // the listener, like SQL Server, keeps them only from a plain batch, and the open reads them
    // back.
    void sessionSettingsArriveAsPlainBatch()
    {
        TdsListener listener;
        QVERIFY(listener.start());
        Result<Connection> db = openListener(listener, 7);
        QVERIFY2(db.ok(), qPrintable(errorText(db)));
        QVERIFY(listener.login().has_value());
        QCOMPARE(listener.login()->tdsVersion, 0x74000004u);
        QCOMPARE(listener.login()->database, QStringLiteral("ag2"));
        const QList<TdsRequest> session
            = statementsWith(listener.requests(), QStringLiteral("SET LOCK_TIMEOUT"));
        QCOMPARE(session.size(), 1);
        QCOMPARE(session.first().kind, TdsRequest::Kind::Batch);
        QVERIFY(session.first().sql.contains(QStringLiteral("SET LOCK_TIMEOUT 7000")));
        QVERIFY(session.first().sql.contains(QStringLiteral("SET TEXTSIZE 2147483647")));
    }

    // Without a word on encryption in the template, FreeTDS must have TLS: the listener declines
    // it, so the login (and its password) is never sent.
    void loginIsNeverSentInClearByDefault()
    {
        TdsListener listener;
        QVERIFY(listener.start());
        QString unencrypted = TdsListener::connectionTemplate(listener.port());
        unencrypted.remove(QStringLiteral(";Encryption=off"));
        OpenOptions options;
        options.timeoutSeconds = 5;
        const Result<Connection> refused = Connection::open(unencrypted, options);
        QVERIFY(!refused.ok());
        QCOMPARE(refused.error().number, kErrorCannotConnect);
        QVERIFY(!listener.login().has_value());
    }

    void freeTdsGetsTheStatementBoundAsItsQueryTimeout()
    {
        TdsListener listener;
        QVERIFY(listener.start());
        Result<Connection> db = openListener(listener, 12);
        QVERIFY2(db.ok(), qPrintable(errorText(db)));
        QVERIFY2(db->database().databaseName().endsWith(QStringLiteral(";Timeout=12")),
            qPrintable(db->database().databaseName()));
    }

    // FreeTDS runs a prepared statement as sp_prepexec and frees it with sp_unprepare: two round
    // trips where one plain batch does.
    void statementWithoutValuesIsOnePlainBatch()
    {
        TdsListener listener;
        QVERIFY(listener.start());
        Result<Connection> db = openListener(listener);
        QVERIFY2(db.ok(), qPrintable(errorText(db)));
        const qsizetype before = listener.requests().size();
        QVERIFY(execute(*db, QStringLiteral("DELETE FROM conf")).ok());
        const QList<TdsRequest> sent = listener.requests().mid(before);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().kind, TdsRequest::Kind::Batch);
        QCOMPARE(sent.first().sql, QStringLiteral("DELETE FROM conf"));
    }

    void sessionThatDoesNotHoldFailsTheOpen()
    {
        TdsListener listener;
        listener.setAnswer([](const TdsRequest &request) {
            TdsAnswer answer;
            if (request.sql.contains(QLatin1String("@@LOCK_TIMEOUT")))
                answer.results << TdsResultSet { { "lock_timeout", "text_size" },
                    { { -1, 4096 } } };
            return answer;
        });
        QVERIFY(listener.start());
        Result<Connection> db = openListener(listener);
        QVERIFY(!db.ok());
        QCOMPARE(db.error().number, kErrorCannotConnect);
        QVERIFY2(db.error().message.contains(QStringLiteral("LOCK_TIMEOUT")),
            qPrintable(db.error().message));
    }

    void everyTextArrivesAsUtf16_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QStringLiteral("plain 'x' %_[");
        QTest::newRow("GBK Chinese") << QStringLiteral("物理试题");
        QTest::newRow("outside GBK and the BMP") << QStringLiteral("𠮷测试");
        QTest::newRow("emoji") << QStringLiteral("😀");
        QTest::newRow("euro") << QStringLiteral("€");
        QTest::newRow("300 characters") << QString(100, QChar(0x6570))
                + QString(100, QLatin1Char('a')) + QString(50, QChar(0x20AC))
                + QStringLiteral("𠮷").repeated(25);
        QTest::newRow("empty") << QStringLiteral("");
    }

    void everyTextArrivesAsUtf16()
    {
        QFETCH(QString, text);
        TdsListener listener;
        QVERIFY(listener.start());
        Result<Connection> db = openListener(listener);
        QVERIFY2(db.ok(), qPrintable(errorText(db)));

        const Result<qint64> id = insertRow(*db, QStringLiteral("users"),
            { { QStringLiteral("username"), text }, { QStringLiteral("timu"), text },
                { QStringLiteral("exp"), 3 } });
        QVERIFY2(id.ok(), qPrintable(errorText(id)));

        const QList<TdsRequest> inserts
            = statementsWith(listener.requests(), QStringLiteral("INSERT INTO users"));
        QCOMPARE(inserts.size(), 1);
        const TdsRequest &insert = inserts.first();
        QCOMPARE(insert.kind, TdsRequest::Kind::Rpc);
        const QList<TdsParameter> values = insert.values();
        QCOMPARE(values.size(), 3);
        for (int i = 0; i < 2; ++i) {
            const TdsParameter &value = values.at(i);
            // varbinary: no code page can touch the bytes on the way.
            QVERIFY2(value.type == 0xA5,
                qPrintable(
                    QStringLiteral("%1 sent as type 0x%2").arg(value.name).arg(value.type, 0, 16)));
            QVERIFY(!value.isNull);
            QVERIFY2(value.utf16() == text, qPrintable(hex(value.value)));
        }
        QVERIFY(insert.sql.contains(QStringLiteral("AS nvarchar(4000))")));
        // The ids come back through a table variable, and the whole result is read: nothing is
        // left for the driver to cancel.
        QVERIFY(insert.sql.contains(QStringLiteral("OUTPUT INSERTED.id INTO @")));
        QCOMPARE(attentions(listener.requests()), 0);
    }

    void nullTextAndNullPictureKeepTheirTypes()
    {
        TdsListener listener;
        QVERIFY(listener.start());
        Result<Connection> db = openListener(listener);
        QVERIFY2(db.ok(), qPrintable(errorText(db)));
        QVERIFY(execute(*db, QStringLiteral("UPDATE timu SET Qtype = ?, QJPG = ? WHERE id = ?"),
            { nullText(), bytesValue(nullText()), 1 })
                    .ok());
        const QList<TdsRequest> updates
            = statementsWith(listener.requests(), QStringLiteral("UPDATE timu"));
        QCOMPARE(updates.size(), 1);
        const QList<TdsParameter> values = updates.first().values();
        QCOMPARE(values.size(), 3);
        for (const TdsParameter &value : values.mid(0, 2)) {
            QCOMPARE(
                value.type, quint8(0xA5)); // binary NULLs: a varchar NULL is refused by varbinary
            QVERIFY(value.isNull);
        }
        // The text NULL is cast to nvarchar on the server, the picture NULL stays binary.
        QVERIFY(updates.first().sql.contains(QStringLiteral(
            "Qtype = CAST(CAST(@P1 AS varbinary(max)) AS nvarchar(4000)), QJPG = @P2")));
    }

    // The duplicate check takes its locks, and an error that follows the new id (a trigger's)
    // reaches the caller instead of a success.
    void guardedInsertReadsItsWholeResult()
    {
        TdsListener listener;
        bool failAfterId = false;
        listener.setAnswer([&listener, &failAfterId](const TdsRequest &request) {
            TdsAnswer answer = listener.defaultAnswer(request);
            if (failAfterId && request.sql.contains(QLatin1String("INSERT INTO timu")))
                answer.errorAfter = QStringLiteral("trigger refused the row");
            return answer;
        });
        QVERIFY(listener.start());
        Result<Connection> db = openListener(listener);
        QVERIFY2(db.ok(), qPrintable(errorText(db)));
        StoredQuestion question;
        question.mantype = QStringLiteral("物理𠮷");
        question.question = QStringLiteral("😀 题目");
        question.answer = QStringLiteral("A");

        const Result<std::optional<qint64>> written = insertUnlessDuplicate(*db, question);
        QVERIFY2(written.ok(), qPrintable(errorText(written)));
        QVERIFY(written->has_value());
        const QList<TdsRequest> inserts
            = statementsWith(listener.requests(), QStringLiteral("INSERT INTO timu"));
        QCOMPARE(inserts.size(), 1);
        QVERIFY(inserts.first().sql.contains(QStringLiteral("WITH (UPDLOCK, HOLDLOCK)")));
        for (const TdsParameter &value : inserts.first().values())
            QVERIFY2(value.type != 0xA7 && value.type != 0xAF && value.type != 0x23,
                qPrintable(value.name + QStringLiteral(" went as code-page text")));
        QCOMPARE(attentions(listener.requests()), 0);

        failAfterId = true;
        const Result<std::optional<qint64>> refused = insertUnlessDuplicate(*db, question);
        QVERIFY(!refused.ok());
        QVERIFY2(refused.error().message.contains(QStringLiteral("trigger refused the row")),
            qPrintable(refused.error().message));
    }

    // FreeTDS streams rows: a server that stops in the middle of a result set is a wait while
    // fetching, which the statement bound covers too.
    void readingStopsAtTheBound()
    {
        TdsListener listener;
        listener.setAnswer([&listener](const TdsRequest &request) {
            TdsAnswer answer = listener.defaultAnswer(request);
            if (request.sql.contains(QLatin1String("FROM timu"))) {
                TdsResultSet rows { { QStringLiteral("id") }, {} };
                for (int i = 0; i < 20; ++i)
                    rows.rows << QList<qint64> { i };
                answer.results << rows;
                answer.stallAfterRows = true;
            }
            return answer;
        });
        QVERIFY(listener.start());
        Result<Connection> db = openListener(listener, 1);
        QVERIFY2(db.ok(), qPrintable(errorText(db)));
        QElapsedTimer timer;
        timer.start();
        const Result<QList<Row>> rows
            = selectRows(*db, QStringLiteral("SELECT id FROM timu WHERE id > ?"), { 0 });
        QVERIFY(!rows.ok());
        QCOMPARE(rows.error().number, kErrorNetwork);
        QVERIFY2(!rows.error().linkLost, qPrintable(rows.error().message));
        QVERIFY2(timer.elapsed() < (1 + kSilentLinkGraceSeconds + 2) * 1000,
            qPrintable(QString::number(timer.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestSqlServerWire)
#include "tst_sqlserver_wire.moc"
