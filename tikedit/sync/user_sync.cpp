#include "sync/user_sync.h"

#include "data/query.h"
#include "data/row_batches.h"
#include "sync/batch_updates.h"
#include "sync/match_key.h"

#include <QHash>

#include <optional>

namespace {

const QString kAllUsers = QStringLiteral("SELECT * FROM users");
const QString kUserKeys = QStringLiteral("SELECT username, stime FROM users");

// The first row of one name on a side, as far as the passes need it.
struct UserKey
{
    QVariant storedName; // exactly as stored, to find the row again with "="
    std::optional<qint64> stime; // milliseconds; none for NULL
};

// One server of the pair: its connection, every name under its match key (the first row of
// each name) and its row count.
struct Side
{
    Connection &connection;
    QHash<QString, UserKey> byKey;
    qint64 rows = 0;
    // Dry run only: the stime a row would have after the overwrite pass into this side.
    QHash<QString, std::optional<qint64>> wouldOverwrite;
};

// One of the four passes: its texts and count.
struct UserPass
{
    QString progressText; // after "n/processed"
    QString stage; // named in a failure
    qint64 count = 0;
};

std::optional<qint64> stimeOf(const Row &row)
{
    const QDateTime time = row.dateTime(QStringLiteral("stime"));
    if (!time.isValid())
        return std::nullopt;
    return time.toMSecsSinceEpoch();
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

class UserSync
{
public:
    UserSync(Connection &left, Connection &right, const SyncControl &control)
        : m_left { left, {}, 0, {} }
        , m_right { right, {}, 0, {} }
        , m_control(control)
    { }

    PassOutcome run();

private:
    bool readKeys(Side &side);
    bool create(Side &source, Side &target, UserPass &pass);
    bool overwrite(Side &source, Side &target, UserPass &pass);
    bool flush(Side &target, QList<QVariantList> &creates, QList<KeyedValues> &overwrites,
        UserPass &pass, qint64 processed, qint64 total);
    bool fail(UserPass &pass, const Error &error);
    PassOutcome outcome() const;

    Side m_left;
    Side m_right;
    const SyncControl &m_control;
    UserPass m_passes[4] = {
        { QStringLiteral(")正在向右同步用户创建新用户.."), QStringLiteral("向右创建新用户") },
        { QStringLiteral(")正在向左同步用户创建新用户.."), QStringLiteral("向左创建新用户") },
        { QStringLiteral(")正在向右同步用户比对数据覆盖.."), QStringLiteral("向右覆盖数据") },
        { QStringLiteral(")正在向左同步用户比对数据覆盖.."), QStringLiteral("向左覆盖数据") },
    };
    Error m_failure;
    QString m_failedStage;
    bool m_cancelled = false;
    qint64 m_pending = 0; // counted rows of the batch not yet written
};

bool UserSync::readKeys(Side &side)
{
    const Result<void> read = forEachRow(side.connection, kUserKeys, {}, [&side](const Row &row) {
        ++side.rows;
        const QVariant name = row.value(QStringLiteral("username"));
        const QString key = matchKey(name, side.connection.dialect());
        if (!side.byKey.contains(key))
            side.byKey.insert(key, { name, stimeOf(row) });
        return true;
    });
    if (!read) {
        m_failure = read.error();
        m_failedStage = QStringLiteral("读取用户列表");
    }
    return read.ok();
}

bool UserSync::flush(Side &target, QList<QVariantList> &creates, QList<KeyedValues> &overwrites,
    UserPass &pass, qint64 processed, qint64 total)
{
    if (!m_control.dryRun) {
        const QString table = QStringLiteral("users");
        const Result<int> written = !creates.isEmpty()
            ? insertRowBatches(target.connection, table, kUserColumns, creates)
            : updateBatch(
                target.connection, table, QStringLiteral("username"), kUserColumns, overwrites);
        if (!written)
            return fail(pass, written.error());
    }
    m_pending = 0;
    creates.clear();
    overwrites.clear();
    reportProgress(m_control, progressCaption(pass, processed), processed, total);
    m_cancelled = cancelRequested(m_control);
    return !m_cancelled;
}

// Ends the run on an error of the pass. A batch not written was rolled back whole: its rows
// leave the count, which then says what is on the server.
bool UserSync::fail(UserPass &pass, const Error &error)
{
    pass.count -= m_pending;
    m_pending = 0;
    m_failure = error;
    m_failedStage = pass.stage;
    return false;
}

bool UserSync::create(Side &source, Side &target, UserPass &pass)
{
    const qint64 total = source.rows;
    qint64 processed = 0;
    QList<QVariantList> batch;
    QList<KeyedValues> none;
    bool going = true;
    // The source is read while its batches go to the other connection, never the same one.
    const Result<void> read = forEachRow(source.connection, kAllUsers, {}, [&](const Row &row) {
        ++processed;
        const QVariant name = row.value(QStringLiteral("username"));
        const QString key = matchKey(name, target.connection.dialect());
        if (!target.byKey.contains(key)) {
            ++pass.count;
            ++m_pending;
            target.byKey.insert(key, { name, stimeOf(row) });
            ++target.rows;
            batch << userValues(row);
        }
        if (batch.size() >= kBatchRows)
            going = flush(target, batch, none, pass, processed, total);
        return going;
    });
    if (going && !read)
        return fail(pass, read.error());
    return going && flush(target, batch, none, pass, processed, qMax(total, processed));
}

bool UserSync::overwrite(Side &source, Side &target, UserPass &pass)
{
    const qint64 total = source.rows;
    qint64 processed = 0;
    QList<QVariantList> none;
    QList<KeyedValues> batch;
    QHash<QString, int> inBatch; // match key -> index in batch: one change per row and statement
    bool going = true;
    const Result<void> read = forEachRow(source.connection, kAllUsers, {}, [&](const Row &row) {
        ++processed;
        const QVariant name = row.value(QStringLiteral("username"));
        const QString key = matchKey(name, target.connection.dialect());
        const auto found = target.byKey.find(key);
        if (found != target.byKey.end()) {
            const QString sourceKey = matchKey(name, source.connection.dialect());
            const std::optional<qint64> sourceTime = source.wouldOverwrite.contains(sourceKey)
                ? source.wouldOverwrite.value(sourceKey)
                : stimeOf(row);
            if (isLater(sourceTime, found->stime)) {
                ++pass.count;
                ++m_pending;
                QVariantList values = userValues(row);
                if (const auto at = inBatch.find(key); at != inBatch.end()) {
                    batch[*at].values = values;
                } else {
                    inBatch.insert(key, int(batch.size()));
                    batch << KeyedValues { found->storedName, values };
                }
                found->storedName = name;
                found->stime = sourceTime;
                if (m_control.dryRun)
                    target.wouldOverwrite.insert(key, sourceTime);
            }
        }
        if (batch.size() >= kBatchRows) {
            going = flush(target, none, batch, pass, processed, total);
            inBatch.clear();
        }
        return going;
    });
    if (going && !read)
        return fail(pass, read.error());
    return going && flush(target, none, batch, pass, processed, qMax(total, processed));
}

PassOutcome UserSync::run()
{
    const bool done = readKeys(m_left) && readKeys(m_right) && create(m_left, m_right, m_passes[0])
        && create(m_right, m_left, m_passes[1]) && overwrite(m_left, m_right, m_passes[2])
        && overwrite(m_right, m_left, m_passes[3]);
    Q_UNUSED(done)
    return outcome();
}

PassOutcome UserSync::outcome() const
{
    const qint64 created = m_passes[0].count + m_passes[1].count;
    const qint64 overwritten = m_passes[2].count + m_passes[3].count;
    const QString totals
        = QStringLiteral("共创建新用户:%1 共覆盖数据:%2").arg(created).arg(overwritten);
    PassOutcome outcome;
    if (m_failure.number != 0) {
        outcome.end = PassEnd::Failed;
        outcome.caption = QStringLiteral("同步用户出错，已停止：") + totals;
        outcome.message = QStringLiteral("同步用户时出错（%1）：%2\r\n到此为止%3。")
                              .arg(m_failedStage, m_failure.message, totals)
            + rerunAdvice();
    } else if (m_cancelled) {
        outcome.end = PassEnd::Cancelled;
        outcome.caption = QStringLiteral("已取消同步用户：") + totals;
        outcome.message
            = QStringLiteral("已取消同步用户，到此为止%1。").arg(totals) + rerunAdvice();
    } else if (m_control.dryRun) {
        QStringList counts;
        for (const UserPass &pass : m_passes)
            counts << pass.stage + QLatin1Char(' ') + QString::number(pass.count);
        setPreview(outcome, QStringLiteral("同步用户，") + counts.join(QStringLiteral("，")));
    } else {
        outcome.caption = QStringLiteral("同步成功，") + totals;
        outcome.message = outcome.caption;
    }
    return outcome;
}

} // namespace

PassOutcome syncUsers(Connection &left, Connection &right, const SyncControl &control)
{
    return UserSync(left, right, control).run();
}
