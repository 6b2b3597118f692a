#pragma once

#include "data/question_type.h"

#include <QString>

#include <array>
#include <optional>

// The five type boxes Check1 … Check5, in that order.
inline constexpr std::array<QuestionType, 5> kTypeBoxes = {
    QuestionType::Single,
    QuestionType::Multiple,
    QuestionType::TrueFalse,
    QuestionType::FillIn,
    QuestionType::Applied,
};

// How ticking one type box reshapes the add-question window. A std::nullopt text keeps the
// box as it is; every type also unticks the other type boxes and the question and option
// picture flags, and sets the difficulty to "普通".
struct TypeTickEffect
{
    QString message; // shown first (one OK button) when not empty
    bool clearQuestion = false;
    std::optional<QString> answer;
    std::optional<QString> why0;
    std::array<QString, 6> options; // SA … SF afterwards (all are set)
    bool showRowsEF = true; // option rows E and F become visible (they never hide again)
    QString nandu = QStringLiteral("普通");
};

// The reshaping for a ticked type (not QuestionType::None).
TypeTickEffect typeTickEffect(QuestionType type);
