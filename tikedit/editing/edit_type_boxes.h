#pragma once

#include "authoring/editing_aids.h"
#include "data/question_type.h"

#include <QString>

// A type tick of the edit window: its message (empty for none) and the boxes afterwards.
struct EditTypeTick
{
    QString message;
    EditableBoxes boxes;
};

// The edit window's twin of the add-question window's type reaction: 单选题 and 多选题 keep the
// option texts, and no type touches the answer (no "任意"). Question, explanation, difficulty and
// the other options change as in the add-question window.
EditTypeTick editTypeTick(QuestionType type, const EditableBoxes &boxes);
