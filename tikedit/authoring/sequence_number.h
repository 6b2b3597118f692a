#pragma once

#include "data/question_type.h"

#include <QString>

class Connection;

// The highest sequence number (id2) already used in the local database for a bank and a
// question type, as the text the id2 box shows: "0" when there is none, when no type is
// ticked, or when the lookup fails (the lookup never reports).
QString highestSequenceNumber(Connection &local, const QString &bank, QuestionType type);

// Whether a text is a number: optional blanks, sign, digits with an optional decimal point,
// an optional exponent, optional blanks. The empty text is not a number.
bool isNumericText(const QString &text);

// The id2 box keeps numbers only: anything else becomes "0".
QString guardSequenceNumber(const QString &text);
