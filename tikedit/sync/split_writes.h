#pragma once

#include "data/result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Rows a pass lets the target refuse, each named in its message, before it gives up.
inline constexpr qsizetype kRefusedRowsPerPass = 10;

// What became of a batch of rows written with writeSplitting.
struct SplitWrite
{
    qint64 written = 0; // rows the target committed (affected rows for updates)
    QList<qsizetype> refused; // positions of the rows the target refused, in order
    QStringList refusals; // for each refused row: its key and the driver's whole text
    std::optional<Error> failure; // the link or the server failed: the rest was not tried
};

// A row's key values as a message names the row: joined with "，", each cut after 40 characters
// (a key the target refuses may be megabytes long) with its length said.
QString shownKey(const QStringList &values);

// Writes rows [0, count) with write(start, end), which sends rows [start, end) as one unit that
// stands or falls whole, and returns the rows it wrote. When a unit is refused for a reason of
// its rows (a value the target cannot store), it is split in halves and each is tried again, down
// to single rows, so the good rows arrive at a cost of about two statements per halving and every
// row the target refuses is named by keyOf(position). A lost link, a time-out or a failed
// connection is no reason of the rows: it ends the batch as failure without further tries, and so
// does a refusal beyond refusalsLeft (rows refused one after another mean the target refuses
// them all, and each try costs a round trip).
SplitWrite writeSplitting(qsizetype count, qsizetype refusalsLeft,
    const std::function<Result<int>(qsizetype start, qsizetype end)> &write,
    const std::function<QString(qsizetype position)> &keyOf);
