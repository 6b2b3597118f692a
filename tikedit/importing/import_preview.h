#pragma once

#include "data/result.h"
#include "importing/paper_question.h"
#include "importing/question_keys.h"

#include <QList>
#include <QString>

class Connection;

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

// Takes a corrected cell: the text (with "↵" for line breaks) goes back into the question and its
// own warnings are checked again. A type that is not one of the five, or an answer that the type
// cannot hold, is refused: false, nothing changed.
bool setPreviewCell(PaperQuestion &question, PreviewColumn column, const QString &text);

// Whether a question starts ticked: not when it repeats an earlier one or is on the server.
bool tickedByDefault(const PaperQuestion &question);

// The key the server is asked for: the question text as the submit prepares it, and the answer.
QuestionKey questionKey(const PaperQuestion &question);

// Asks the server once for the whole paper and sets or clears the on-server warning of each.
Result<void> markOnServer(Connection &server, QList<PaperQuestion> &questions);
