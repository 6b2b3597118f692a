#pragma once

#include "data/question_type.h"

#include <QString>
#include <QStringList>

#include <array>

// A question as the duplicate check reads it: the question text as stored (prepared as the
// submit prepares it), the option texts SA … SF and the answer.
struct QuestionText
{
    QuestionType type = QuestionType::None;
    QString timu;
    std::array<QString, 6> options;
    QString answer;
};

// The same question after normalisation: what two re-typed copies share.
struct NormalisedQuestion
{
    QString stem;
    // The option texts as a set (sorted), so the order in which they were typed does not count.
    QStringList options;
    // What the answer says: for questions answered by option letters, the texts of the named
    // options (sorted), so an answer follows its option through a reordering; otherwise the
    // answer and the option texts that hold a fill-in's or applied question's answer.
    QStringList answer;

    bool operator==(const NormalisedQuestion &) const = default;
};
