#pragma once

#include <QString>

#include <functional>

// What the window hands every synchronisation pass.
struct SyncControl
{
    // Count what would be created or overwritten and write nothing.
    bool dryRun = false;
    // Called after every batch with the pass's caption and how far it got (total 0: unknown).
    // The window shows them and lets its events run, so the cancel button can be pressed.
    std::function<void(const QString &caption, qint64 done, qint64 total)> progress;
    // Polled between batches; true stops the pass there.
    std::function<bool()> cancelRequested;
};

// How a pass ended.
enum class PassEnd {
    Finished, // ran through every row
    Stopped, // the duplicate rule ended a question pass
    Cancelled, // the user stopped it between batches
    Failed, // a server or statement failed; what was saved before stays
};

// The result of one pass for the window: its last caption, the message box text (empty for
// none) and the text for the log box Text2 (empty leaves the box alone).
struct PassOutcome
{
    PassEnd end = PassEnd::Finished;
    QString caption;
    QString message;
    QString report;
};

// Rows of one batch at most: one transaction, one progress step, one chance to cancel.
inline constexpr int kBatchRows = 500;

// Shows progress through control, when it has a progress function.
void reportProgress(const SyncControl &control, const QString &caption, qint64 done, qint64 total);

// True when the user asked to stop.
bool cancelRequested(const SyncControl &control);

// Makes outcome a preview's: the caption "预览完成（没有写入任何数据）：" + detail, and one line
// "仅预览：" + detail for the log box, which gathers the previews of several passes.
void setPreview(PassOutcome &outcome, const QString &detail);

// The sentence every failed or cancelled pass ends with: saved rows are whole, a rerun goes on.
QString rerunAdvice();
