#pragma once

#include "authoring/editing_aids.h"
#include "authoring/flagged_pictures.h"
#include "data/question_type.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

class Interaction;
class ServerSession;
struct AddQuestionVariables;
struct RunVariables;
struct Settings;

// What the add-question window holds when 提交 is clicked. The submit writes back what the
// window shows afterwards (prepared question, filled options, reset or cleared boxes, new id2).
struct QuestionDraft
{
    QString bank; // Combo1
    QString serverBox; // Combo3
    QuestionType type = QuestionType::None;
    QString id2 = QStringLiteral("0"); // id2 box: the highest number stored so far
    QString adder;
    EditableBoxes boxes;
    std::array<PictureChoice, 8> pictures; // in the order of kPictureSlots
    bool ignoreErrors = true; // Check6 "忽略错误"
};

struct SubmitContext
{
    const Settings &settings;
    // Keeps the server connection between submits; nullptr opens one for this submit only.
    ServerSession *serverSession = nullptr;
    // Called once the question passed the checks, before anything slow: the window disables
    // Command1 … Command4.
    std::function<void()> disableButtons;
    // Called when both rows are in, before the success message: "编辑上题" becomes visible.
    std::function<void()> stored;
    // Called after each progress caption, so the window can repaint it.
    std::function<void()> settle;
};

enum class SubmitEnd {
    Invalid, // a check failed; nothing was sent or written
    Stopped, // the user answered a question with stop; nothing was written
    Duplicate, // the server holds the question already; the boxes were reset
    Failed, // reported; nothing was written (or a stray server row was named)
    Stored, // both rows, or the local row of a local-only session
    StoredLocally, // the user chose to go on without the server: only the local row
};

// Where the server row of a question went: the address it was written to and its id there.
struct ServerTwin
{
    QString address;
    qint64 id = 0;
};

struct SubmitOutcome
{
    SubmitEnd end = SubmitEnd::Invalid;
    bool buttonsDisabled = false; // the window re-enables them
    // sid: the local id of the stored question, for the edit window; empty unless stored.
    QString sid;
    // The server row written with it; unset when only the local row was written.
    std::optional<ServerTwin> storedOn;
    // A similar question found, for the line under the question; empty when none.
    QString similarNote;
};

// The submit of the add-question window: checks, bank notice, question preparation, the
// near-duplicate check (a copy or an answer conflict asked about, Yes/No; a similar question
// named in similarNote), the duplicate check and the pair of rows (server row first; if the local
// row fails the server row is deleted again), messages and progress captions through interaction.
// download and why0save of variables are updated as the submit goes; sid, draft.id2 and the
// clearing of the boxes only after the rows are written, so a retry after a failure stores the same
// question under the same number.
SubmitOutcome submitQuestion(QuestionDraft &draft, AddQuestionVariables &variables,
    const RunVariables &run, const SubmitContext &context, Interaction &interaction);

// The success message and caption for the question as shown (a long one by its start).
QString submitSuccessText(const QString &question);
