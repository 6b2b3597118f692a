#include "sync/user_sync.h"

#include "data/query.h"
#include "data/row_batches.h"
#include "sync/array_insert.h"
#include "sync/batch_updates.h"
#include "sync/match_key.h"
#include "sync/split_writes.h"

#include <QHash>

#include <optional>

namespace {

const QString kUserKeys = QStringLiteral("SELECT username, stime FROM users");

// The first row of one name on a side, as far as the passes need it.
struct UserKey
{
    QString storedName; // exactly as stored (null for NULL), to find the row again with "="
    std::optional<qint64> stime; // milliseconds; none for NULL
};

// One row of a side as the passes walk it, in the order the server returned it.
struct UserRow
{
    QString name; // null for NULL
    std::optional<qint64> stime;
};

// One server of the pair: its connection, its rows' names and times (whole rows are read only
// for the rows a pass writes, a batch at a time, so memory follows the batch, not the table),
// and every name under its match key (the first row of each name).
struct Side
{
    Connection &connection;
    QList<UserRow> rows;
    QHash<QString, UserKey> byKey;
    // The stime the rows of a name have after an overwrite pass into this side, by key.
    QHash<QString, std::optional<qint64>> overwritten;
};

// One of the four passes: its texts and the rows it committed.
struct UserPass
{
    QString progressText; // after "n/processed"
    QString stage; // named in a failure
    qint64 count = 0;
};

// A row a pass writes: the source's name and time, and for an overwrite the stored name of
// the target row it replaces.
struct Planned
{
    QString name;
    std::optional<qint64> stime;
    QString targetName;
};

// The two servers of a run: stime is compared at the precision both keep (SQL Server's datetime
// keeps 1/300 s, so a time copied there from PostgreSQL or SQLite reads back changed).
struct Engines
{
    Dialect left;
    Dialect right;
};

std::optional<qint64> stimeOf(const Row &row, const Engines &engines)
{
    return storedTimeKey(row.dateTime(QStringLiteral("stime")), engines.left, engines.right);
}

bool isLater(const std::optional<qint64> &a, const std::optional<qint64> &b)
{
    return a && b && *a > *b;
}

QVariantList userValues(const Row &row)
{
    QVariantList values;
    values.reserve(kUserColumns.size());
    for (const QString &column : kUserColumns)
        values << row.value(column);
    return values;
}

QString progressCaption(const UserPass &pass, qint64 processed)
{
    return QString::number(pass.count) + QLatin1Char('/') + QString::number(processed)
        + pass.progressText;
}

// The whole source rows of the planned names, in the order of planned; a row gone from the
// source since its name was read is left out (its position holds an empty list). Among rows of
// one name the one with the planned time counts, else the first.
Result<QList<QVariantList>> wholeRows(
    Connection &source, const QList<Planned> &planned, const Engines &engines)
{
    QVariantList names;
    bool withNull = false;
    for (const Planned &row : planned) {
        if (row.name.isNull())
            withNull = true;
        else
            names << row.name;
    }
    QString sql = QStringLiteral("SELECT * FROM users WHERE ");
    QStringList conditions;
    if (!names.isEmpty())
        conditions
            << QStringLiteral("%1 IN (%2)")
                   .arg(textOperand(source.dialect(), QStringLiteral("username")),
                       QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    if (withNull)
        conditions << QStringLiteral("username IS NULL");
    const Result<QList<Row>> rows
        = selectRows(source, sql + conditions.join(QStringLiteral(" OR ")), names);
    if (!rows)
        return rows.error();
    QHash<QString, QList<qsizetype>> byName; // positions in rows, in the order returned
    for (qsizetype i = 0; i < rows->size(); ++i)
        byName[rows->at(i).text(QStringLiteral("username"))] << i;
    QList<QVariantList> values;
    values.reserve(planned.size());
    for (const Planned &row : planned) {
        const QList<qsizetype> candidates = byName.value(row.name);
        qsizetype chosen = candidates.isEmpty() ? -1 : candidates.first();
        for (const qsizetype at : candidates) {
            if (stimeOf(rows->at(at), engines) == row.stime) {
                chosen = at;
                break;
            }
        }
        values << (chosen < 0 ? QVariantList() : userValues(rows->at(chosen)));
    }
    return values;
}

// The whole rows at positions [start, end) of present.
QList<QVariantList> planRows(const QList<QVariantList> &rows, const QList<qsizetype> &present,
    qsizetype start, qsizetype end)
{
    QList<QVariantList> values;
    for (qsizetype i = start; i < end; ++i)
        values << rows.at(present.at(i));
    return values;
}

// The same as changes of the target rows they overwrite.
QList<KeyedValues> planUpdates(const QList<Planned> &planned, const QList<QVariantList> &rows,
    const QList<qsizetype> &present, qsizetype start, qsizetype end)
{
    QList<KeyedValues> values;
    for (qsizetype i = start; i < end; ++i)
        values << KeyedValues { planned.at(present.at(i)).targetName, rows.at(present.at(i)) };
    return values;
}

class UserSync
{
public:
    UserSync(Connection &left, Connection &right, const SyncControl &control)
        : m_left { left, {}, {}, {} }
        , m_right { right, {}, {}, {} }
        , m_control(control)
        , m_engines { left.dialect(), right.dialect() }
    { }

    PassOutcome run();

private:
    bool readKeys(Side &side);
    bool create(Side &source, Side &target, UserPass &pass);
    bool overwrite(Side &source, Side &target, UserPass &pass);
    // Writes the planned rows of a batch into target; false ends the run.
    bool flush(Side &source, Side &target, QList<Planned> &planned, bool creating, UserPass &pass,
        qint64 processed, qint64 total);
    bool fail(const UserPass &pass, const Error &error);
    PassOutcome outcome() const;

    Side m_left;
    Side m_right;
    const SyncControl &m_control;
    Engines m_engines;
    UserPass m_passes[4] = {
        { QStringLiteral(")正在向右同步用户创建新用户.."), QStringLiteral("向右创建新用户") },
        { QStringLiteral(")正在向左同步用户创建新用户.."), QStringLiteral("向左创建新用户") },
        { QStringLiteral(")正在向右同步用户比对数据覆盖.."), QStringLiteral("向右覆盖数据") },
        { QStringLiteral(")正在向左同步用户比对数据覆盖.."), QStringLiteral("向左覆盖数据") },
    };
    PassState m_state;
    QString m_failedStage;
    QString m_lastCaption;
};

bool UserSync::readKeys(Side &side)
{
    const Result<void> read
        = forEachRow(side.connection, kUserKeys, {}, [this, &side](const Row &row) {
              const QString name = row.isNull(QStringLiteral("username"))
                  ? QString()
                  : row.text(QStringLiteral("username"));
              const std::optional<qint64> stime = stimeOf(row, m_engines);
              side.rows << UserRow { name, stime };
              const QString key = matchKey(name, side.connection.dialect());
              if (!side.byKey.contains(key))
                  side.byKey.insert(key, { name, stime });
              return true;
          });
    // Hundreds of thousands of names: the room the lists grew into goes back.
    side.rows.squeeze();
    side.byKey.squeeze();
    if (!read) {
        m_failedStage = QStringLiteral("读取用户列表");
        m_state.failure = read.error();
    }
    return read.ok();
}

bool UserSync::fail(const UserPass &pass, const Error &error)
{
    m_state.failure = error;
    m_failedStage = pass.stage;
    return false;
}

bool UserSync::flush(Side &source, Side &target, QList<Planned> &planned, bool creating,
    UserPass &pass, qint64 processed, qint64 total)
{
    if (m_control.dryRun) {
        pass.count += planned.size();
    } else if (!planned.isEmpty()) {
        m_lastCaption = progressCaption(pass, processed);
        reportWaiting(m_control, m_lastCaption);
        const Result<QList<QVariantList>> rows = wholeRows(source.connection, planned, m_engines);
        if (!rows)
            return fail(pass, rows.error());
        QList<qsizetype> present; // positions in planned of the rows still on the source
        for (qsizetype i = 0; i < rows->size(); ++i) {
            if (!rows->at(i).isEmpty())
                present << i;
        }
        const QString table = QStringLiteral("users");
        const SplitWrite written = writeSplitting(
            present.size(), kRefusedRowsPerPass - m_state.refusals.size(),
            [&](qsizetype start, qsizetype end) -> Result<int> {
                const Result<int> done = creating
                    ? insertRows(target.connection, table, kUserColumns,
                        planRows(*rows, present, start, end))
                    : updateBatch(target.connection, table, QStringLiteral("username"),
                        kUserColumns, planUpdates(planned, *rows, present, start, end));
                // A row of the batch counts once, however many rows of its name it changed.
                if (!done)
                    return done.error();
                return int(end - start);
            },
            [&](qsizetype at) { return shownKey({ planned.at(present.at(at)).name }); });
        pass.count += written.written;
        m_state.refusals << written.refusals;
        for (const qsizetype at : written.refused) {
            // Not on the target after all: later passes must not look for it there.
            if (creating)
                target.byKey.remove(
                    matchKey(planned.at(present.at(at)).name, target.connection.dialect()));
        }
        if (written.failure)
            return fail(pass, *written.failure);
    }
    planned.clear();
    m_lastCaption = progressCaption(pass, processed);
    reportProgress(m_control, m_lastCaption, processed, total);
    m_state.cancelled = cancelRequested(m_control);
    return !m_state.cancelled;
}

bool UserSync::create(Side &source, Side &target, UserPass &pass)
{
    const qint64 total = source.rows.size();
    qint64 processed = 0;
    QList<Planned> planned;
    const Dialect dialect = target.connection.dialect();
    for (const UserRow &row : std::as_const(source.rows)) {
        ++processed;
        const QString key = matchKey(row.name, dialect);
        if (!target.byKey.contains(key)) {
            target.byKey.insert(key, { row.name, row.stime });
            // The next pass walks the target's rows, which then hold this one.
            target.rows << row;
            planned << Planned { row.name, row.stime, {} };
        }
        if (planned.size() >= kBatchRows
            && !flush(source, target, planned, true, pass, processed, total))
            return false;
    }
    return flush(source, target, planned, true, pass, processed, total);
}

bool UserSync::overwrite(Side &source, Side &target, UserPass &pass)
{
    const qint64 total = source.rows.size();
    qint64 processed = 0;
    QList<Planned> planned;
    QHash<QString, qsizetype> inBatch; // match key -> index in planned: one change per name
    const Dialect dialect = target.connection.dialect();
    for (const UserRow &row : std::as_const(source.rows)) {
        ++processed;
        const QString key = matchKey(row.name, dialect);
        const auto found = target.byKey.find(key);
        if (found != target.byKey.end()) {
            const QString sourceKey = matchKey(row.name, source.connection.dialect());
            const std::optional<qint64> sourceTime = source.overwritten.contains(sourceKey)
                ? source.overwritten.value(sourceKey)
                : row.stime;
            if (isLater(sourceTime, found->stime)) {
                if (const auto at = inBatch.constFind(key); at != inBatch.constEnd()) {
                    planned[*at].name = row.name;
                    planned[*at].stime = sourceTime;
                } else {
                    inBatch.insert(key, planned.size());
                    planned << Planned { row.name, sourceTime, found->storedName };
                }
                found->storedName = row.name;
                found->stime = sourceTime;
                target.overwritten.insert(key, sourceTime);
            }
        }
        if (planned.size() >= kBatchRows) {
            inBatch.clear();
            if (!flush(source, target, planned, false, pass, processed, total))
                return false;
        }
    }
    return flush(source, target, planned, false, pass, processed, total);
}

PassOutcome UserSync::run()
{
    if (readKeys(m_left) && readKeys(m_right) && create(m_left, m_right, m_passes[0])
        && create(m_right, m_left, m_passes[1]) && overwrite(m_left, m_right, m_passes[2]))
        overwrite(m_right, m_left, m_passes[3]);
    return outcome();
}

PassOutcome UserSync::outcome() const
{
    const qint64 created = m_passes[0].count + m_passes[1].count;
    const qint64 overwritten = m_passes[2].count + m_passes[3].count;
    const QString totals
        = QStringLiteral("共创建新用户:%1 共覆盖数据:%2").arg(created).arg(overwritten);
    PassTexts texts;
    texts.what = m_failedStage.isEmpty() ? QStringLiteral("同步用户")
                                         : QStringLiteral("同步用户（%1）").arg(m_failedStage);
    texts.reached = totals;
    texts.progress = m_lastCaption.isEmpty() ? QStringLiteral("同步用户") : m_lastCaption;
    if (m_control.dryRun) {
        QStringList counts;
        for (const UserPass &pass : m_passes)
            counts << pass.stage + QLatin1Char(' ') + QString::number(pass.count);
        const QString detail = QStringLiteral("同步用户，") + counts.join(QStringLiteral("，"));
        texts.done = previewCaption(detail);
        texts.report = previewReport(detail);
    } else {
        texts.done = QStringLiteral("同步成功，") + totals;
        texts.doneMessage = texts.done;
    }
    return passOutcome(m_state, texts);
}

} // namespace

PassOutcome syncUsers(Connection &left, Connection &right, const SyncControl &control)
{
    return UserSync(left, right, control).run();
}
