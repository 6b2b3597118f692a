#pragma once

#include "data/query.h"
#include "data/result.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Connection;

// One question of an import as it was stored: its local row, its server twin (none in a
// local-only session) and a digest of the stored columns, which tells later whether the row
// was edited since.
struct ImportBatchRow
{
    qint64 localId = 0;
    std::optional<qint64> serverId;
    QByteArray digest;
};

// An import as the local database remembers it.
struct ImportBatch
{
    qint64 id = 0;
    QDateTime time;
    QString bank;
    QString user;
    QString file; // the paper's file name, or "粘贴的文字"
    QString server; // the address the server rows went to, empty in a local-only session
    int questions = 0; // rows not taken back yet
};

// The digest of a timu row's stored columns (texts, type, difficulty, answer, explanation,
// pictures; not the numbers or the time a renumbering or a sync may change). NULL and empty
// are alike, so both databases give one digest for one question.
QByteArray storedDigest(const Row &row);

// Records the import of the questions whose local ids (and server ids) are given: the digests
// are read from the local rows as they stand now. Its own tables are made on first use (local
// SQLite database). The new batch's id.
Result<qint64> recordImportBatch(Connection &local, const ImportBatch &batch,
    const QList<std::pair<qint64, std::optional<qint64>>> &pairs);

// Every batch with questions left to take back, newest first.
Result<QList<ImportBatch>> importBatches(Connection &local);

// What taking a batch back will do, worked out against both databases as they are now.
struct UndoPlan
{
    qint64 batch = 0;
    QList<qint64> serverDeletes;
    QList<qint64> localDeletes;
    QList<ImportBatchRow> done; // rows whose both sides go (or are gone already)
    QStringList kept; // rows edited since the import, named; they stay on both sides
    QStringList gone; // rows deleted by hand on one side, named; the other side goes
};

// The plan for a batch. server is the batch's own server (nullptr in a local-only session; a
// batch with a server then is an error, never a guess).
Result<UndoPlan> planUndo(Connection &local, Connection *server, qint64 batch);

// "将删除：【服务器】N道、【本地库】M道；K道导入后被改过，保留", then the rows named.
QString undoPreviewText(const UndoPlan &plan);

// SQL Server takes at most 2,100 parameters in one statement; a set of this many pairs is one
// statement on each side.
inline constexpr qsizetype kUndoPairsPerSet = 500;

struct UndoReport
{
    int serverDeleted = 0;
    int localDeleted = 0;
    QString failure; // empty when every set went through
    bool cancelled = false; // progress said stop
};

// Deletes the plan's rows pair by pair in sets: a set's server rows, then its local rows and its
// record in one local transaction, so a failure half-way leaves every pair whole on one side or
// gone from both, and planning again finishes the rest. progress(done, total) after each set;
// false stops there (what is left stays for the next run).
UndoReport undoImportBatch(Connection &local, Connection *server, const UndoPlan &plan,
    const std::function<bool(int done, int total)> &progress = {},
    qsizetype pairsPerSet = kUndoPairsPerSet);

// The message after taking a batch back: what each side lost, and what each still holds of the
// batch when it stopped early.
QString undoReportText(const UndoPlan &plan, const UndoReport &report);
