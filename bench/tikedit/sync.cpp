// Synchronises 20,000 questions (one in ten with a 32 KB picture) and then 20,000 users left to
// right between two PostgreSQL databases through latency-proxy (10 ms each way, a 20 ms round
// trip), and prints the time and round trips of the question pass (the proxy's count of client
// chunks, opening both connections included; a statement carrying pictures counts once per
// 64 KB it sends), the round trips of the row-by-row way (one
// lookup and one insert per question) measured on 500 questions and scaled, the peak memory of
// the process and the time of the user pass.
//
// Needs the QUELVO_PG_* variables of scripts/pg-start and python3; the proxy is taken from
// LATENCY_PROXY or ../shared/tools/latency-proxy beside the source tree.

#include "data/database.h"
#include "data/query.h"
#include "data/schema.h"
#include "sync/question_sync.h"
#include "sync/user_sync.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QThread>

#include <csignal>
#include <functional>

namespace {

constexpr int kQuestions = 20000;
constexpr int kUsers = 20000;
constexpr int kSampleSize = 500;
constexpr int kDelayMs = 10;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

QString pgTemplate(const QString &database)
{
    return QStringLiteral("odbc:DRIVER={PostgreSQL Unicode};SERVER={host};PORT={port};UID={uid};"
                          "PWD={pwd};DATABASE=%1;ByteaAsLongVarBinary=1;UseServerSidePrepare=0")
        .arg(database);
}

Result<Connection> openPg(const QString &database, const QString &address)
{
    return Connection::open(fillTemplate(
        pgTemplate(database), { {}, address, env("QUELVO_PG_USER"), env("QUELVO_PG_PASSWORD") }));
}

int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// latency-proxy between the benchmark and PostgreSQL, one per measurement; stop() returns its
// count of client chunks.
class Proxy
{
public:
    Proxy(const QString &script, int targetPort)
    {
        m_port = freePort();
        m_process.start(QStringLiteral("python3"),
            { script, QString::number(m_port), QStringLiteral("127.0.0.1"),
                QString::number(targetPort), QString::number(kDelayMs) });
        m_started = m_process.waitForStarted(5000);
        for (int i = 0; m_started && i < 100; ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, quint16(m_port));
            if (socket.waitForConnected(100))
                return;
            QThread::msleep(50);
        }
        m_started = false;
    }
    bool started() const { return m_started; }
    QString address() const { return QStringLiteral("127.0.0.1,%1").arg(m_port); }
    int stop()
    {
#ifdef Q_OS_UNIX
        // The proxy prints its count when interrupted.
        ::kill(pid_t(m_process.processId()), SIGINT);
#else
        m_process.terminate();
#endif
        m_process.waitForFinished(10000);
        const QString text = QString::fromUtf8(m_process.readAllStandardOutput());
        return text.section(QLatin1Char(':'), -1).trimmed().toInt();
    }

private:
    QProcess m_process;
    int m_port = 0;
    bool m_started = false;
};

struct Measured
{
    double seconds = 0;
    int roundTrips = 0;
    bool ok = false;
};

// Opens the left and right databases through a fresh proxy, runs work on them and times it,
// the opening included.
Measured overTheLink(const QString &script, int pgPort, const QString &left, const QString &right,
    const std::function<bool(Connection &, Connection &)> &work)
{
    Proxy proxy(script, pgPort);
    if (!proxy.started()) {
        QTextStream(stderr) << "latency-proxy did not start" << Qt::endl;
        return {};
    }
    QElapsedTimer clock;
    clock.start();
    Measured measured;
    {
        Result<Connection> source = openPg(left, proxy.address());
        Result<Connection> target = openPg(right, proxy.address());
        measured.ok = source && target && work(*source, *target);
    }
    measured.seconds = clock.nsecsElapsed() / 1e9;
    measured.roundTrips = proxy.stop();
    return measured;
}

bool fillQuestions(Connection &db)
{
    const Result<int> rows = execute(db,
        QStringLiteral(
            "INSERT INTO timu (adder, mantype, stime, QUESTION, Qtype, nandu, SA, SB, SC, "
            "SD, answer, why0, id2, QJPG) "
            "SELECT '演示编辑', '基准题库' || (i % 40), now() - i * interval '1 second', "
            "'第' || i || '题：下列关于电路的说法，哪一项是正确的？', "
            "(ARRAY['单选题','多选题','判断题','填空题','应用题'])[1 + i % 5], '普通', "
            "'电阻', '电容', '电感', '以上都对', 'A', '参考条款', i % 97, "
            "CASE WHEN i % 10 = 0 THEN decode(repeat(md5(i::text), 2000), 'hex') END "
            "FROM generate_series(1, ?) AS i"),
        { kQuestions });
    return rows.ok() && *rows == kQuestions;
}

bool fillUsers(Connection &db)
{
    const Result<int> rows = execute(db,
        QStringLiteral(
            "INSERT INTO users (username, userpass, timu, allt, alltmd5, alltshow, allt5, "
            "zifubao, flist, computercode, myface, myface1, myfriend, stime, comefrom, "
            "phone1, phone2, weixin, qq, email, exp, facebook, school, banji, intro, "
            "tuijianren, buymoney, gmoney) "
            "SELECT '用户' || i, md5(i::text), '初中物理→单选题→' || i, 'allt', md5('a'), "
            "'show', 'a5', 'zf', 'fl', 'pc' || i, 'face', 'face1', 'friends', "
            "now() - i * interval '1 second', '北京', '1380000' || i, NULL, 'wx' || i, "
            "'qq' || i, 'u' || i || '@example.cn', i % 1000, NULL, '第一中学', '三班', "
            "'一段自我介绍', NULL, i % 50, 0 FROM generate_series(1, ?) AS i"),
        { kUsers });
    return rows.ok() && *rows == kUsers;
}

// The row-by-row way on the newest questions: one lookup and one insert per question.
bool rowByRow(Connection &source, Connection &target)
{
    const Result<QList<Row>> rows = selectRows(
        source, QStringLiteral("SELECT * FROM timu ORDER BY id DESC LIMIT %1").arg(kSampleSize));
    if (!rows)
        return false;
    for (const Row &row : *rows) {
        const Result<std::optional<Row>> found = selectFirstRow(target,
            QStringLiteral("SELECT id FROM timu WHERE %1 AND %2 AND %3")
                .arg(likeExact(QStringLiteral("mantype")), likeExact(QStringLiteral("QUESTION")),
                    likeExact(QStringLiteral("Qtype"))),
            { escapeLike(row.text(QStringLiteral("mantype"))),
                escapeLike(row.text(QStringLiteral("QUESTION"))),
                escapeLike(row.text(QStringLiteral("Qtype"))) });
        if (!found)
            return false;
        if (found->has_value())
            continue;
        QList<Field> fields;
        for (const QString &column : kQuestionColumns)
            fields << Field { column, row.value(column) };
        if (!insertRow(target, QStringLiteral("timu"), fields))
            return false;
    }
    return rows->size() == kSampleSize;
}

bool finished(const PassOutcome &outcome)
{
    if (outcome.end != PassEnd::Finished)
        QTextStream(stderr) << outcome.caption << Qt::endl << outcome.message << Qt::endl;
    return outcome.end == PassEnd::Finished;
}

double peakMegabytes()
{
    // Where the system tells it; /proc files report no size, so they are read whole.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

qint64 count(Connection &db, const QString &table)
{
    const Result<QVariant> value
        = selectValue(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    return value ? value->toLongLong() : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (env("QUELVO_PG_HOST").isEmpty() || env("QUELVO_PG_PORT").isEmpty()) {
        QTextStream(stderr) << "set the QUELVO_PG_* variables: eval \"$(bash scripts/pg-start)\""
                            << Qt::endl;
        return 2;
    }
    QString script = env("LATENCY_PROXY");
    if (script.isEmpty())
        script = QStringLiteral(QUELVO_SOURCE_DIR "/../shared/tools/latency-proxy");
    if (!QFileInfo::exists(script)) {
        QTextStream(stderr) << "latency-proxy not found: " << script << Qt::endl;
        return 2;
    }
    const QString pgAddress = env("QUELVO_PG_HOST") + QLatin1Char(',') + env("QUELVO_PG_PORT");
    const int pgPort = env("QUELVO_PG_PORT").toInt();

    Result<Connection> admin = openPg(QStringLiteral("postgres"), pgAddress);
    if (!admin) {
        QTextStream(stderr) << admin.error().message << Qt::endl;
        return 1;
    }
    const QString stem = QStringLiteral("quelvo_bench_sync_%1")
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    const QStringList databases { stem + QStringLiteral("_left"), stem + QStringLiteral("_right"),
        stem + QStringLiteral("_rows") };
    bool ready = true;
    for (const QString &database : databases) {
        ready = ready
            && execute(*admin,
                QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0")
                    .arg(database))
                   .ok();
        Result<Connection> db = ready ? openPg(database, pgAddress) : Result<Connection>(Error {});
        ready = ready && db && applySchema(*db);
    }
    int status = 1;
    Result<Connection> left = openPg(databases.at(0), pgAddress);
    if (!ready || !left || !fillQuestions(*left) || !fillUsers(*left)
        || !execute(*left, QStringLiteral("ANALYZE")).ok()) {
        QTextStream(stderr) << "the benchmark data could not be written" << Qt::endl;
    } else {
        const Measured opening = overTheLink(script, pgPort, databases.at(0), databases.at(2),
            [](Connection &, Connection &) { return true; });
        const Measured sample
            = overTheLink(script, pgPort, databases.at(0), databases.at(2), rowByRow);
        const Measured questions = overTheLink(script, pgPort, databases.at(0), databases.at(1),
            [](Connection &source, Connection &target) {
                return finished(syncQuestions(source, target, true, 100, {}));
            });
        const Measured users = overTheLink(script, pgPort, databases.at(0), databases.at(1),
            [](Connection &source, Connection &target) {
                return finished(syncUsers(source, target, {}));
            });
        Result<Connection> right = openPg(databases.at(1), pgAddress);
        const bool complete = right && count(*right, QStringLiteral("timu")) == kQuestions
            && count(*right, QStringLiteral("users")) == kUsers;
        const int rowByRowTrips
            = (sample.roundTrips - opening.roundTrips) * (kQuestions / kSampleSize);
        out() << kQuestions << " questions (one in ten with a 32 KB picture) and " << kUsers
              << " users, left to right, round trip " << 2 * kDelayMs << " ms" << Qt::endl;
        out() << "opening both connections round trips: " << opening.roundTrips << Qt::endl;
        out() << "row-by-row sample of " << kSampleSize
              << " questions s: " << QString::number(sample.seconds, 'f', 1) << Qt::endl;
        out() << "user sync round trips: " << users.roundTrips << Qt::endl;
        out() << "question sync s: " << QString::number(questions.seconds, 'f', 1) << Qt::endl;
        out() << "question sync round trips: " << questions.roundTrips << Qt::endl;
        out() << "row-by-row round trips: " << rowByRowTrips << Qt::endl;
        out() << "peak MB: " << QString::number(peakMegabytes(), 'f', 0) << Qt::endl;
        out() << "user sync s: " << QString::number(users.seconds, 'f', 1) << Qt::endl;
        if (!complete)
            QTextStream(stderr) << "the right database did not receive every row" << Qt::endl;
        status = questions.ok && users.ok && sample.ok && complete ? 0 : 1;
    }
    left = Error {};
    for (const QString &database : databases)
        (void)execute(
            *admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
    return status;
}
