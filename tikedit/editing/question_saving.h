#pragma once

#include "authoring/editing_aids.h"
#include "authoring/flagged_pictures.h"
#include "authoring/submit.h"
#include "data/question_type.h"
#include "editing/question_loading.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

class Interaction;
struct EditWindowVariables;
struct Settings;

// What the edit window holds when 保存编辑 is clicked. The save writes back what the window
// shows afterwards (the tidied question and options).
struct EditDraft
{
    QString sid; // the run's sid: the local id of the question
    QString bank; // Combo1 (checked, not stored)
    QuestionType type = QuestionType::None;
    EditableBoxes boxes;
    std::array<PictureChoice, 8> pictures; // in the order of kPictureSlots
    bool deleteQuestion = false; // Check6 "删题"
    // "同时修改服务器": the question's server row gets the same corrected columns and every
    // picture of the question.
    bool alsoServer = false;
    // The question as the window loaded it: its server twin's id, what names it (bank, adder,
    // text before the edit) and its pictures. Unset when no row was loaded.
    std::optional<LoadedQuestion> loaded;
    // Where the submit of this run wrote the question's server row; unset when the question was
    // not submitted in this run (the server it is on is then unknown).
    std::optional<ServerTwin> storedOn;
};

struct EditSaveContext
{
    const Settings &settings;
    // Called once the question passed the checks, before the databases are opened: the
    // window disables Command1.
    std::function<void()> disableSave;
};

enum class EditSaveEnd {
    Invalid, // a check failed or the user stopped for a missing picture; nothing written
    Failed, // reported; the local row is unchanged (and so is the server's)
    ServerFailed, // the local row was saved, the server row not (reported)
    Saved, // every chosen database changed; the window closes
};

struct EditSaveOutcome
{
    EditSaveEnd end = EditSaveEnd::Invalid;
    bool saveDisabled = false; // the window enables Command1 again
};

// 保存编辑 of the edit window: the explanation template, the checks in order, the tidied texts,
// the flagged pictures whose files can be read (a missing one is reported first and the user
// chooses), then one statement on the local row sid: every edited column including QUESTION and
// answer, or a delete with 删题. A row that no longer exists is reported and nothing claims
// success. With alsoServer the server twin (never deleted) is corrected on the server the
// question was stored on, after checking that its row there is still this question (same bank
// and adder, or the text before the edit): an unknown server or a row that is another question
// is refused before anything is written. The remembered texts of variables follow a save of the
// local row; the caption and the message "成功保存题目【…】" a save of every chosen database.
EditSaveOutcome saveEditedQuestion(EditDraft &draft, EditWindowVariables &variables,
    const EditSaveContext &context, Interaction &interaction);

// "变上道": after a Yes the question, options and explanation become the remembered texts
// (empty before the first save). True when restored.
bool restoreRememberedTexts(
    EditableBoxes &boxes, const EditWindowVariables &variables, Interaction &interaction);
