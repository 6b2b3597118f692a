// Synchronises 20,000 questions (one in ten with a 32 KB picture) and then 200,000 users left to
// right between two PostgreSQL databases through latency-proxy (10 ms each way, a 20 ms round
// trip), and prints the time and round trips of the question pass (the proxy's count of client
// chunks, opening both connections included; a statement carrying pictures counts once per
// 64 KB it sends) beside its anchor from the same run: the same rows copied between the same
// databases through the same link with PostgreSQL's own bulk copy (psql's \copy out of one and
// into the other). It also prints the round trips of the row-by-row way (one lookup and one
// insert per question) measured on 500 questions and scaled, the peak memory of each pass (the
// process's resident peak, reset before the pass) and the time of the user pass.
//
// With --questions only the question pass, its anchor and the same pass without the link run;
// with --users only the user pass.
//
// Needs the QUELVO_PG_* variables of scripts/pg-start, psql and python3; the proxy is taken from
// LATENCY_PROXY or ../shared/tools/latency-proxy beside the source tree.

#include "data/query.h"
#include "latency_link.h"
#include "sync/question_sync.h"
#include "sync/user_sync.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <functional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

using namespace latency_link;

constexpr int kQuestions = 20000;
constexpr int kUsers = 200000;
constexpr int kSampleSize = 500;

// Opens the left and right databases through a fresh proxy, runs work on them and times it,
// the opening included.
Measured bothOverTheLink(const Setup &setup, const QString &left, const QString &right,
    const std::function<bool(Connection &, Connection &)> &work)
{
    return overTheLink(setup, [&](const QString &address) {
        Result<Connection> source = openPg(left, address);
        Result<Connection> target = openPg(right, address);
        return source && target && work(*source, *target);
    });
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

// Starts the process's resident peak afresh (Linux), so the next reading is one pass's: the heap
// the pass before freed goes back to the system first, then the peak is set to what is left.
void resetPeak()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// VmHWM (the resident peak) or VmRSS (resident now) of /proc/self/status, in MB.
double statusMegabytes(const QByteArray &field)
{
    // Where the system tells it; /proc files report no size, so they are read whole.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

double peakMegabytes()
{
    return statusMegabytes("VmHWM:");
}

// The anchor: the question columns of every row copied from the left database into the right
// one with psql's \copy (COPY's text format, one stream each way) through the link.
Measured bulkCopy(const Setup &setup, const QString &left, const QString &right)
{
    const QString columns = kQuestionColumns.join(QStringLiteral(", "));
    return overTheLink(setup, [&](const QString &address) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PGPASSWORD"), env("QUELVO_PG_PASSWORD"));
        const auto psql = [&](const QString &database, const QString &command) {
            return QStringList { QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"),
                address.section(QLatin1Char(','), 0, 0), QStringLiteral("-p"),
                address.section(QLatin1Char(','), 1), QStringLiteral("-U"), env("QUELVO_PG_USER"),
                QStringLiteral("-d"), database, QStringLiteral("-v"),
                QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-c"), command };
        };
        QProcess out;
        QProcess in;
        out.setProcessEnvironment(environment);
        in.setProcessEnvironment(environment);
        out.setStandardOutputProcess(&in);
        out.start(QStringLiteral("psql"),
            psql(left, QStringLiteral("\\copy (SELECT %1 FROM timu) TO STDOUT").arg(columns)));
        in.start(QStringLiteral("psql"),
            psql(right, QStringLiteral("\\copy timu (%1) FROM STDIN").arg(columns)));
        const bool done = out.waitForFinished(600000) && in.waitForFinished(600000);
        if (!done || out.exitCode() != 0 || in.exitCode() != 0) {
            QTextStream(stderr) << "bulk copy failed: " << out.readAllStandardError()
                                << in.readAllStandardError() << Qt::endl;
            return false;
        }
        return true;
    });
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
    const std::optional<Setup> setup = setupFromEnvironment();
    if (!setup)
        return 2;
    ScratchDatabases scratch(*setup, QStringLiteral("quelvo_bench_sync"));
    const QStringList databases { scratch.create(QStringLiteral("_left")),
        scratch.create(QStringLiteral("_right")), scratch.create(QStringLiteral("_rows")),
        scratch.create(QStringLiteral("_copy")), scratch.create(QStringLiteral("_direct")) };
    const bool questionsOnly = app.arguments().contains(QStringLiteral("--questions"));
    const bool usersOnly = app.arguments().contains(QStringLiteral("--users"));
    if (databases.contains(QString()))
        return 1;
    {
        Result<Connection> left = openPg(databases.at(0), setup->pgAddress);
        if (!left || (!usersOnly && !fillQuestions(*left)) || (!questionsOnly && !fillUsers(*left))
            || !execute(*left, QStringLiteral("ANALYZE")).ok()) {
            QTextStream(stderr) << "the benchmark data could not be written" << Qt::endl;
            return 1;
        }
    }
    const Measured opening = bothOverTheLink(
        *setup, databases.at(0), databases.at(2), [](Connection &, Connection &) { return true; });
    const Measured sample = questionsOnly || usersOnly
        ? Measured { 0, 0, true }
        : bothOverTheLink(*setup, databases.at(0), databases.at(2), rowByRow);
    QElapsedTimer directClock;
    directClock.start();
    {
        Result<Connection> source = openPg(databases.at(0), setup->pgAddress);
        Result<Connection> target = openPg(databases.at(4), setup->pgAddress);
        if (!source || !target || !finished(syncQuestions(*source, *target, true, 100, {})))
            return 1;
    }
    const double direct = directClock.nsecsElapsed() / 1e9;
    const Measured copy = bulkCopy(*setup, databases.at(0), databases.at(3));
    resetPeak();
    const Measured questions = bothOverTheLink(
        *setup, databases.at(0), databases.at(1), [](Connection &source, Connection &target) {
            return finished(syncQuestions(source, target, true, 100, {}));
        });
    const double questionPeak = peakMegabytes();
    resetPeak();
    const double beforeUsers = statusMegabytes("VmRSS:");
    const Measured users = questionsOnly ? Measured { 0, 0, true }
                                         : bothOverTheLink(*setup, databases.at(0), databases.at(1),
                                             [](Connection &source, Connection &target) {
                                                 return finished(syncUsers(source, target, {}));
                                             });
    const double userPeak = peakMegabytes();
    Result<Connection> right = openPg(databases.at(1), setup->pgAddress);
    Result<Connection> copied = openPg(databases.at(3), setup->pgAddress);
    const bool complete = right && copied
        && (usersOnly
            || (count(*right, QStringLiteral("timu")) == kQuestions
                && count(*copied, QStringLiteral("timu")) == kQuestions))
        && (questionsOnly || count(*right, QStringLiteral("users")) == kUsers);
    const int rowByRowTrips = (sample.roundTrips - opening.roundTrips) * (kQuestions / kSampleSize);
    out() << kQuestions << " questions (one in ten with a 32 KB picture) and " << kUsers
          << " users, left to right, round trip " << 2 * kDelayMs << " ms" << Qt::endl;
    out() << "opening both connections round trips: " << opening.roundTrips << Qt::endl;
    out() << "row-by-row sample of " << kSampleSize
          << " questions s: " << QString::number(sample.seconds, 'f', 1) << Qt::endl;
    out() << "question sync s: " << QString::number(questions.seconds, 'f', 1) << Qt::endl;
    out() << "question sync s at 0 ms: " << QString::number(direct, 'f', 1) << Qt::endl;
    out() << "bulk copy s: " << QString::number(copy.seconds, 'f', 1) << Qt::endl;
    out() << "question sync / bulk copy: "
          << QString::number(questions.seconds / qMax(0.001, copy.seconds), 'f', 1) << Qt::endl;
    out() << "question sync round trips: " << questions.roundTrips << Qt::endl;
    out() << "bulk copy round trips: " << copy.roundTrips << Qt::endl;
    out() << "row-by-row round trips: " << rowByRowTrips << Qt::endl;
    out() << "question sync peak MB: " << QString::number(questionPeak, 'f', 0) << Qt::endl;
    out() << "user sync s: " << QString::number(users.seconds, 'f', 1) << Qt::endl;
    out() << "user sync round trips: " << users.roundTrips << Qt::endl;
    out() << "user sync peak MB: " << QString::number(userPeak, 'f', 0)
          << " (resident before it: " << QString::number(beforeUsers, 'f', 0) << ")" << Qt::endl;
    if (!complete)
        QTextStream(stderr) << "the right database did not receive every row" << Qt::endl;
    return questions.ok && users.ok && sample.ok && copy.ok && complete ? 0 : 1;
}
