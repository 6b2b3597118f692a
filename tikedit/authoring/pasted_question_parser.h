#pragma once

#include "data/question_type.h"

#include <QString>
#include <QStringView>

#include <array>

// The two windows that run the parser; the edit-question window treats every capital A–F as
// an option marker and never copies the question into option A.
enum class PasteWindow { AddQuestion, EditQuestion };

// The boxes the parser reads and writes. Line breaks inside the texts are CR LF.
struct QuestionBoxes
{
    QString timu;
    QString answer;
    std::array<QString, 6> options; // SA … SF

    bool operator==(const QuestionBoxes &) const = default;
};

struct PasteInput
{
    QString pasted; // clipboard text with CR LF line breaks (see normalizeLineBreaks)
    QuestionBoxes boxes; // the texts of the boxes before the double-click
    // The type box ticked when the question box is double-clicked; 多选题 has no rule of its
    // own in the parser but is still a distinct choice from "nothing ticked".
    QuestionType ticked = QuestionType::None;
    PasteWindow window = PasteWindow::AddQuestion;
};

// Splits a pasted exam question into question, options and answer. Pure and linear in the
// size of the paste; any input (binary garbage, lone surrogates) is accepted.
QuestionBoxes parsePastedQuestion(const PasteInput &input);

// Turns every LF, CR or CR LF into CR LF, the line break the parser works with (a Windows
// clipboard always delivers it; Linux clipboards and files usually do not).
QString normalizeLineBreaks(QStringView text);
