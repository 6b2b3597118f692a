#pragma once

#include "duplicates/question_text.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// What one question is to another.
enum class MatchKind {
    Duplicate, // the same after normalisation (or a near-identical stem), same options and answer
    AnswerConflict, // the same stem and option set with another answer: one of the two is wrong
    Similar, // much of the text in common, but not the same question
};

// "duplicate", "answer-conflict", "similar".
QString matchKindCode(MatchKind kind);

// The shingle similarity from which two questions count as similar. Measured on 100,000
// generated questions (bench_tikedit_duplicates): a re-typed copy scores 0.90 or more in 95 % of
// cases; a question made from the same template with one number changed 0.77–0.92, and those are
// worth a look before storing; two other questions of one bank score under 0.15 in 95 % of
// pairs and at most 0.60. 0.7 sits in the gap between the last two.
inline constexpr double kSimilarThreshold = 0.7;

// Whether two normalised stems are one stem typed twice: equal, or apart by a few typos (one in
// 12 characters or more, one more each further 48, at most three) none of which can change the
// meaning: no digit, Latin or Greek letter, sign, negation (不 没 非 …) or Chinese numeral
// changes, comes or goes; no unit prefix (厘 毫 千 …) comes or goes; and no character takes the
// place of its counterpart, another unit, element, direction or season (大/小, 增/减, 串/并,
// 米/克, 氧/氢, 东/西 …).
bool sameStem(QStringView a, QStringView b);

// Levenshtein distance, or bound + 1 when it is larger than bound (computed in a band).
int editDistanceWithin(QStringView a, QStringView b, int bound);

// How question a stands to question b: a kind, or none, and the shingle similarity (0–1) of
// their stems and options. shinglesA/B are questionShingles of a and b.
struct Comparison
{
    std::optional<MatchKind> kind;
    double score = 0;
};
Comparison compareQuestions(const NormalisedQuestion &a, const QList<quint64> &shinglesA,
    const NormalisedQuestion &b, const QList<quint64> &shinglesB);
