#pragma once

#include "sync/pass_outcome.h"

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
    // Called before each write with the caption to show while the statement runs: a write may
    // wait for another session's lock up to the statement bound, and the window gets no other
    // chance to say so while it waits.
    std::function<void(const QString &caption)> waiting;
};

// Rows of one batch at most: one transaction, one progress step, one chance to cancel.
inline constexpr int kBatchRows = 500;

// Shows progress through control, when it has a progress function.
void reportProgress(const SyncControl &control, const QString &caption, qint64 done, qint64 total);

// Shows through control that the pass waits for the server's answer to a write.
void reportWaiting(const SyncControl &control, const QString &caption);

// True when the user asked to stop.
bool cancelRequested(const SyncControl &control);
