#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// A recording TDS endpoint on a free loopback port, on a thread of its own (the test's thread is
// blocked inside the driver while a statement runs). It records what the client sends (the
// login, plain SQL batches, RPC calls with their parameters exactly as declared on the wire, and
// cancels) and answers minimally: pre-login without encryption, a login acknowledgement, and for
// each request the results its answer function gives (int columns only), or just "done".
//
// It checks what our client sends; it is no stand-in for SQL Server and runs no SQL. The only
// state it keeps is what a server keeps between batches that a test reads back: SET LOCK_TIMEOUT
// and SET TEXTSIZE hold when they arrive in a plain batch (not inside a procedure call, where
// SQL Server restores them on return), and SELECT @@LOCK_TIMEOUT, @@TEXTSIZE answers with them.
//
//     TdsListener tds;
//     QVERIFY(tds.start());
//     Connection::open(TdsListener::connectionTemplate(tds.port()), ...);
//     const QList<TdsRequest> sent = tds.requests();
//
// Each connection is served on a thread of its own; every one ends after timeoutSeconds of the
// listener's life, so a test cannot hang on it.
struct TdsParameter
{
    QString name; // "@P1", or empty
    quint8 type = 0; // TDS type byte: 0xA5 varbinary, 0xA7 varchar, 0xE7 nvarchar, 0x26 intn …
    bool isMax = false; // declared (max): sent in chunks
    bool isNull = false;
    QByteArray value; // the bytes as sent
    // The value as UTF-16LE text (for nvarchar/ntext parameters and for the varbinary
    // parameters our client uses for texts).
    QString utf16() const;
};

struct TdsRequest
{
    enum class Kind { Batch, Rpc, Attention };
    Kind kind = Kind::Batch;
    QString sql; // the batch text, or for sp_executesql / sp_prepexec the statement parameter
    QString procedure; // RPC: the procedure's name ("sp_executesql" for the well-known ids)
    QList<TdsParameter> parameters; // RPC parameters in order
    // The session's SET LOCK_TIMEOUT and SET TEXTSIZE when the request arrived.
    qint64 lockTimeout = -1;
    qint64 textSize = 4096;
    // The RPC parameters that carry the statement's own values (@P1 …), in order.
    QList<TdsParameter> values() const;
};

struct TdsLogin
{
    quint32 tdsVersion = 0; // as the client wrote it (0x74000004 for 7.4)
    QString userName;
    QString database;
};

// One result set of an answer: column names and rows of integers.
struct TdsResultSet
{
    QStringList columns;
    QList<QList<qint64>> rows;
};

// What the listener sends back for one request.
struct TdsAnswer
{
    QList<TdsResultSet> results;
    // An error sent after the results (as a trigger or a later statement of a batch would).
    std::optional<QString> errorAfter;
    // Send the first result's column description and rows, then nothing until the client cancels.
    bool stallAfterRows = false;
};

class TdsListener
{
public:
    using AnswerFunction = std::function<TdsAnswer(const TdsRequest &)>;

    TdsListener();
    ~TdsListener();
    Q_DISABLE_COPY(TdsListener)

    // The "odbc:" template for a FreeTDS connection to the listener (TDS 7.4, no encryption).
    static QString connectionTemplate(quint16 port);

    // Answers requests with answer instead of the default (which only answers the session
    // check above and gives the inserts of our client one new id). Call before start().
    void setAnswer(AnswerFunction answer) { m_answer = std::move(answer); }
    // The default answer for request, for answer functions that change only some requests.
    TdsAnswer defaultAnswer(const TdsRequest &request);

    // Listens on a free loopback port for up to timeoutSeconds.
    bool start(int timeoutSeconds = 60);
    quint16 port() const { return m_port; }

    // What was received so far, in order, over every connection.
    QList<TdsRequest> requests() const;
    std::optional<TdsLogin> login() const;

private:
    void serve(int timeoutSeconds);
    void serveConnection(qintptr descriptor, QDeadlineTimer deadline);
    void record(const TdsRequest &request);

    AnswerFunction m_answer;
    QThread *m_thread = nullptr;
    std::atomic<bool> m_stop { false };
    std::atomic<quint16> m_port { 0 };
    mutable std::mutex m_mutex;
    QList<TdsRequest> m_requests;
    std::optional<TdsLogin> m_login;
    std::atomic<qint64> m_nextId { 1 };
};
