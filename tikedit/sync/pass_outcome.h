#pragma once

#include "data/result.h"

#include <QString>
#include <QStringList>

#include <optional>

// How a pass ended.
enum class PassEnd {
    Finished, // ran through every row
    Stopped, // the duplicate rule ended a question pass
    Cancelled, // the user stopped it between batches
    Failed, // a server or statement failed; what was saved before stays
};

// The result of one pass for the window: its last caption, the message box text (empty for
// none) and the text for the log box Text2 (empty leaves the box alone). warning: the message
// tells of a failure or of work that may not have arrived, and wants the warning icon.
struct PassOutcome
{
    PassEnd end = PassEnd::Finished;
    QString caption;
    QString message;
    QString report;
    bool warning = false;
};

// Where a pass got to, kept while it runs.
struct PassState
{
    std::optional<Error> failure; // a server or statement failed and the pass ended there
    bool cancelled = false; // the user stopped it
    bool stopped = false; // the duplicate rule ended it
    QStringList refusals; // rows the target refused, each with its key and the driver's text

    bool going() const { return !failure && !cancelled && !stopped; }
};

// What a pass says at its end, for each way it may end.
struct PassTexts
{
    QString what; // the pass as the user calls it: "向右同步题目"
    QString reached; // what it did up to its end: "已比对 3 道题，创建新题目 1 道"
    QString progress; // the caption at the moment it ended early
    QString done; // the caption when it ran to its end or the duplicate rule ended it
    QString doneMessage; // the message box then (empty: none)
    QString report; // for the log box, whichever way it ended
    // How a rerun goes on from a failure or a cancel; rerunAdvice() when empty.
    QString advice;
};

// The one way every pass turns its state and texts into what the window shows: a failure
// names what failed with the driver's whole text, a cancel says how far it got, each with the
// advice for a rerun; rows the target refused make a pass that went on to its end a failure that
// names them.
PassOutcome passOutcome(const PassState &state, const PassTexts &texts);

// The caption of a preview: "预览完成（没有写入任何数据）：" + detail.
QString previewCaption(const QString &detail);
// The line a preview adds to the log box, which gathers the previews of several passes.
QString previewReport(const QString &detail);

// The sentence a failed or cancelled pass ends with: saved rows are whole, a rerun goes on.
QString rerunAdvice();
