#pragma once

#include "importing/paper_question.h"
#include "importing/question_keys.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// The columns of the import window's preview table, in order.
enum class PreviewColumn {
    Tick,
    Number,
    Type,
    Question,
    OptionA,
    OptionB,
    OptionC,
    OptionD,
    OptionE,
    OptionF,
    Answer,
    Explanation,
    Pictures,
    Warnings,
};
inline constexpr int kPreviewColumnCount = 14;

// The header of a column.
QString previewHeader(PreviewColumn column);

// Whether the user may correct the column's cells.
bool isEditableColumn(PreviewColumn column);

// A cell as the table shows it: line breaks as "↵", so one line holds the whole text and an edit
// brings them back.
QString previewCell(const PaperQuestion &question, PreviewColumn column);

// The question's pictures within bound, for the table and the source pane: the picture of one
// slot (0 the question, 1–6 options A–F, 7 the explanation) or, for slot -1, all of them side
// by side in slot order. A null image when there is none.
QImage previewThumbnail(const PaperQuestion &question, QSize bound, int slot = -1);

// Takes a corrected cell: the text (with "↵" for line breaks) goes back into the question and its
// own warnings are checked again. A type that is not one of the five, or an answer that the type
// cannot hold, is refused: false, nothing changed.
bool setPreviewCell(PaperQuestion &question, PreviewColumn column, const QString &text);

// Whether a warning means that the question, stored as it stands, would be wrong or lack a
// part (no answer, an answer the options cannot hold or the key may have misplaced, options, a
// picture or a formula missing): such a question is imported only when the user confirms it.
bool isBlockingWarning(const QString &code);

// The texts of the question's blocking warnings, in order; empty when it has none.
QStringList blockingWarningTexts(const PaperQuestion &question);

// Whether a question starts ticked: not when it has a blocking warning, repeats an earlier one
// or is on the server.
bool tickedByDefault(const PaperQuestion &question);

// The key the server is asked for: the question text as the submit prepares it, and the answer.
QuestionKey questionKey(const PaperQuestion &question);
