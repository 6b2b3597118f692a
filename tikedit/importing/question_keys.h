#pragma once

#include "data/result.h"

#include <QList>
#include <QString>

class Connection;

// A question as the duplicate check of the submit compares it: the prepared question text and
// the answer.
struct QuestionKey
{
    QString question;
    QString answer;

    bool operator==(const QuestionKey &) const = default;
};

// For each key, whether timu already holds a row with that question and answer in any bank,
// matched exactly as the submit matches (bound, escaped LIKE patterns; "=" where SQLite could
// not take the pattern). Many keys travel in one statement: a paper of a few hundred questions
// costs one round trip.
Result<QList<bool>> existingQuestions(Connection &db, const QList<QuestionKey> &keys);
