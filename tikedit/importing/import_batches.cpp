#include "importing/import_batches.h"

#include "data/database.h"
#include "data/row_batches.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>

namespace {

constexpr qsizetype kIdsPerStatement = kUndoPairsPerSet;

const QStringList kTextColumns = { QStringLiteral("mantype"), QStringLiteral("QUESTION"),
    QStringLiteral("Qtype"), QStringLiteral("nandu"), QStringLiteral("SA"), QStringLiteral("SB"),
    QStringLiteral("SC"), QStringLiteral("SD"), QStringLiteral("SE"), QStringLiteral("SF"),
    QStringLiteral("answer"), QStringLiteral("why0") };
const QStringList kPictureColumns = { QStringLiteral("QJPG"), QStringLiteral("AJPG"),
    QStringLiteral("BJPG"), QStringLiteral("CJPG"), QStringLiteral("DJPG"), QStringLiteral("EJPG"),
    QStringLiteral("FJPG"), QStringLiteral("WJPG") };

const QStringList kSchema = {
    QStringLiteral("CREATE TABLE IF NOT EXISTS import_batch (id INTEGER PRIMARY KEY "
                   "AUTOINCREMENT, stime TEXT NOT NULL, mantype TEXT NOT NULL, username TEXT NOT "
                   "NULL, file TEXT NOT NULL, server TEXT NOT NULL)"),
    QStringLiteral("CREATE TABLE IF NOT EXISTS import_batch_row (batch INTEGER NOT NULL, "
                   "local_id INTEGER NOT NULL, server_id INTEGER, digest BLOB NOT NULL, "
                   "removed INTEGER NOT NULL DEFAULT 0)"),
    QStringLiteral("CREATE INDEX IF NOT EXISTS import_batch_row_batch ON import_batch_row "
                   "(batch, removed)"),
};

Result<void> ensureTables(Connection &local)
{
    if (local.dialect() != Dialect::Sqlite)
        return Error { kErrorUnknown,
            QStringLiteral("本地库不是 SQLite 数据库，不能记录或撤销导入批次。") };
    for (const QString &statement : kSchema) {
        if (const Result<int> done = execute(local, statement); !done)
            return done.error();
    }
    return {};
}

QString marks(qsizetype count)
{
    return QStringList(count, QStringLiteral("?")).join(u',');
}

QVariantList idBinds(const QList<qint64> &ids)
{
    QVariantList binds;
    binds.reserve(ids.size());
    for (const qint64 id : ids)
        binds << id;
    return binds;
}

// A stored row's digest and the start of its question, for naming it.
struct Seen
{
    QByteArray digest;
    QString start;
};

Result<QHash<qint64, Seen>> readRows(Connection &db, const QList<qint64> &ids)
{
    QHash<qint64, Seen> seen;
    const QString columns
        = QStringLiteral("id, ") + (kTextColumns + kPictureColumns).join(QStringLiteral(", "));
    for (qsizetype from = 0; from < ids.size(); from += kIdsPerStatement) {
        const QList<qint64> chunk = ids.mid(from, kIdsPerStatement);
        const Result<QList<Row>> rows = selectRows(db,
            QStringLiteral("SELECT %1 FROM timu WHERE id IN (%2)")
                .arg(columns, marks(chunk.size())),
            idBinds(chunk));
        if (!rows)
            return rows.error();
        for (const Row &row : *rows) {
            QString start = row.text(QStringLiteral("QUESTION")).simplified();
            if (start.size() > 20)
                start = start.left(20) + QStringLiteral("…");
            seen.insert(row.integer(QStringLiteral("id")), { storedDigest(row), start });
        }
    }
    return seen;
}

enum class Side { Missing, Same, Edited };

// A null QString binds as SQL NULL; the batch's texts are NOT NULL columns.
QString stored(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

Side sideOf(const QHash<qint64, Seen> &seen, qint64 id, const QByteArray &digest)
{
    const auto found = seen.constFind(id);
    if (found == seen.constEnd())
        return Side::Missing;
    return found->digest == digest ? Side::Same : Side::Edited;
}

} // namespace

QByteArray storedDigest(const Row &row)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const auto add = [&hash](const QByteArray &bytes) {
        const quint64 size = quint64(bytes.size());
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(&size), sizeof size));
        hash.addData(bytes);
    };
    for (const QString &column : kTextColumns)
        add(row.text(column).toUtf8());
    for (const QString &column : kPictureColumns)
        add(row.bytes(column));
    return hash.result();
}

Result<qint64> recordImportBatch(Connection &local, const ImportBatch &batch,
    const QList<std::pair<qint64, std::optional<qint64>>> &pairs)
{
    if (const Result<void> tables = ensureTables(local); !tables)
        return tables.error();
    QList<qint64> localIds;
    for (const auto &pair : pairs)
        localIds << pair.first;
    const Result<QHash<qint64, Seen>> seen = readRows(local, localIds);
    if (!seen)
        return seen.error();

    Result<Transaction> transaction = Transaction::begin(local);
    if (!transaction)
        return transaction.error();
    const Result<qint64> id = insertRow(local, QStringLiteral("import_batch"),
        { { QStringLiteral("stime"), batch.time.toString(Qt::ISODateWithMs) },
            { QStringLiteral("mantype"), stored(batch.bank) },
            { QStringLiteral("username"), stored(batch.user) },
            { QStringLiteral("file"), stored(batch.file) },
            { QStringLiteral("server"), stored(batch.server) } });
    if (!id)
        return id.error();
    QList<QVariantList> rows;
    for (const auto &[localId, serverId] : pairs) {
        rows << QVariantList { *id, localId,
            serverId ? QVariant(*serverId) : QVariant(QMetaType::fromType<qint64>()),
            seen->value(localId).digest };
    }
    if (const Result<int> written = insertRowBatches(local, QStringLiteral("import_batch_row"),
            { QStringLiteral("batch"), QStringLiteral("local_id"), QStringLiteral("server_id"),
                QStringLiteral("digest") },
            rows);
        !written)
        return written.error();
    if (const Result<void> committed = transaction->commit(); !committed)
        return committed.error();
    return *id;
}

Result<QList<ImportBatch>> importBatches(Connection &local)
{
    if (const Result<void> tables = ensureTables(local); !tables)
        return tables.error();
    const Result<QList<Row>> rows = selectRows(local,
        QStringLiteral("SELECT b.id, b.stime, b.mantype, b.username, b.file, b.server, "
                       "COUNT(r.local_id) AS n FROM import_batch b JOIN import_batch_row r ON "
                       "r.batch = b.id AND r.removed = 0 GROUP BY b.id, b.stime, b.mantype, "
                       "b.username, b.file, b.server ORDER BY b.id DESC"));
    if (!rows)
        return rows.error();
    QList<ImportBatch> batches;
    for (const Row &row : *rows) {
        batches << ImportBatch { row.integer(QStringLiteral("id")),
            QDateTime::fromString(row.text(QStringLiteral("stime")), Qt::ISODateWithMs),
            row.text(QStringLiteral("mantype")), row.text(QStringLiteral("username")),
            row.text(QStringLiteral("file")), row.text(QStringLiteral("server")),
            int(row.integer(QStringLiteral("n"))) };
    }
    return batches;
}

Result<UndoPlan> planUndo(Connection &local, Connection *server, qint64 batch)
{
    if (const Result<void> tables = ensureTables(local); !tables)
        return tables.error();
    const Result<QList<Row>> recorded = selectRows(local,
        QStringLiteral("SELECT local_id, server_id, digest FROM import_batch_row "
                       "WHERE batch = ? AND removed = 0 ORDER BY local_id"),
        { batch });
    if (!recorded)
        return recorded.error();
    QList<ImportBatchRow> rows;
    QList<qint64> localIds;
    QList<qint64> serverIds;
    for (const Row &row : *recorded) {
        ImportBatchRow entry { row.integer(QStringLiteral("local_id")), std::nullopt,
            row.bytes(QStringLiteral("digest")) };
        if (!row.isNull(QStringLiteral("server_id"))) {
            entry.serverId = row.integer(QStringLiteral("server_id"));
            serverIds << *entry.serverId;
        }
        localIds << entry.localId;
        rows << entry;
    }
    if (!serverIds.isEmpty() && !server)
        return Error { kErrorCannotConnect,
            QStringLiteral("这批导入也写到了服务器，要连上那台服务器才能撤销。") };

    const Result<QHash<qint64, Seen>> localSeen = readRows(local, localIds);
    if (!localSeen)
        return localSeen.error();
    QHash<qint64, Seen> serverSeen;
    if (!serverIds.isEmpty()) {
        Result<QHash<qint64, Seen>> read = readRows(*server, serverIds);
        if (!read)
            return read.error();
        serverSeen = std::move(*read);
    }

    UndoPlan plan;
    plan.batch = batch;
    for (const ImportBatchRow &row : std::as_const(rows)) {
        const Side localSide = sideOf(*localSeen, row.localId, row.digest);
        const Side serverSide
            = row.serverId ? sideOf(serverSeen, *row.serverId, row.digest) : Side::Missing;
        const QString start = localSeen->contains(row.localId)
            ? localSeen->value(row.localId).start
            : serverSeen.value(row.serverId.value_or(0)).start;
        const QString name = row.serverId
            ? QStringLiteral("【%1】（本地库 id %2，服务器 id %3）")
                  .arg(start)
                  .arg(row.localId)
                  .arg(*row.serverId)
            : QStringLiteral("【%1】（本地库 id %2）").arg(start).arg(row.localId);
        if (localSide == Side::Edited || serverSide == Side::Edited) {
            plan.kept << name;
            continue;
        }
        if (localSide == Side::Same)
            plan.localDeletes << row.localId;
        if (serverSide == Side::Same)
            plan.serverDeletes << *row.serverId;
        if (localSide == Side::Missing)
            plan.gone << name + QStringLiteral("本地库里已经没有了");
        else if (row.serverId && serverSide == Side::Missing)
            plan.gone << name + QStringLiteral("服务器上已经没有了");
        plan.done << row;
    }
    return plan;
}

QString undoPreviewText(const UndoPlan &plan)
{
    QString text = QStringLiteral("将删除：【服务器】%1道、【本地库】%2道；%3道导入后被改过，保留")
                       .arg(plan.serverDeletes.size())
                       .arg(plan.localDeletes.size())
                       .arg(plan.kept.size());
    for (const QString &kept : plan.kept)
        text += QStringLiteral("\n保留（导入后被改过）：") + kept;
    for (const QString &gone : plan.gone)
        text += QStringLiteral("\n") + gone;
    return text;
}

UndoReport undoImportBatch(Connection &local, Connection *server, const UndoPlan &plan,
    const std::function<bool(int done, int total)> &progress, qsizetype pairsPerSet)
{
    UndoReport report;
    const QSet<qint64> serverDeletes(plan.serverDeletes.begin(), plan.serverDeletes.end());
    const QSet<qint64> localDeletes(plan.localDeletes.begin(), plan.localDeletes.end());
    const int total = int(plan.done.size());
    for (qsizetype from = 0; from < plan.done.size(); from += pairsPerSet) {
        const QList<ImportBatchRow> set = plan.done.mid(from, pairsPerSet);
        QList<qint64> serverIds;
        QList<qint64> localIds;
        QList<qint64> recorded;
        for (const ImportBatchRow &row : set) {
            if (row.serverId && serverDeletes.contains(*row.serverId))
                serverIds << *row.serverId;
            if (localDeletes.contains(row.localId))
                localIds << row.localId;
            recorded << row.localId;
        }
        if (!serverIds.isEmpty()) {
            const Result<int> deleted = server
                ? execute(*server,
                    QStringLiteral("DELETE FROM timu WHERE id IN (%1)")
                        .arg(marks(serverIds.size())),
                    idBinds(serverIds))
                : Result<int>(Error { kErrorCannotConnect, QStringLiteral("没有连上服务器") });
            if (!deleted) {
                report.failure
                    = QStringLiteral("删除服务器上的题目时出错：%1").arg(deleted.error().message);
                return report;
            }
            report.serverDeleted += int(serverIds.size());
        }
        Result<Transaction> transaction = Transaction::begin(local);
        Result<int> step = transaction ? Result<int>(0) : Result<int>(transaction.error());
        if (step && !localIds.isEmpty())
            step = execute(local,
                QStringLiteral("DELETE FROM timu WHERE id IN (%1)").arg(marks(localIds.size())),
                idBinds(localIds));
        if (step)
            step = execute(local,
                QStringLiteral("UPDATE import_batch_row SET removed = 1 WHERE batch = ? AND "
                               "local_id IN (%1)")
                    .arg(marks(recorded.size())),
                QVariantList { plan.batch } + idBinds(recorded));
        if (step) {
            if (const Result<void> committed = transaction->commit(); !committed)
                step = committed.error();
        }
        if (!step) {
            report.failure
                = QStringLiteral("删除本地库里的题目时出错：%1").arg(step.error().message);
            return report;
        }
        report.localDeleted += int(localIds.size());
        if (progress && !progress(int(from + set.size()), total)
            && from + set.size() < plan.done.size()) {
            report.cancelled = true;
            report.failure = QStringLiteral("撤销已取消。");
            return report;
        }
    }
    return report;
}

QString undoReportText(const UndoPlan &plan, const UndoReport &report)
{
    if (report.failure.isEmpty()) {
        QString text = QStringLiteral("已撤销这批导入：【服务器】删除%1道、【本地库】删除%2道。")
                           .arg(report.serverDeleted)
                           .arg(report.localDeleted);
        if (!plan.kept.isEmpty())
            text += QStringLiteral("\n%1道导入后被改过，两边都保留了。").arg(plan.kept.size());
        return text;
    }
    return QStringLiteral("撤销没有做完。%1\n现在【服务器】还有这批的%2道、【本地库】还有这批的%3道"
                          "（不算导入后被改过而保留的）；再撤销一次会接着做完。")
        .arg(report.failure)
        .arg(plan.serverDeletes.size() - report.serverDeleted)
        .arg(plan.localDeletes.size() - report.localDeleted);
}
