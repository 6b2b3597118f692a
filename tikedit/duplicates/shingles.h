#pragma once

#include "duplicates/question_text.h"

#include <QList>
#include <QStringView>

#include <array>

// Character shingles of a normalised question and their MinHash bands, the candidates' filter
// before the exact comparison. Hashes are our own (FNV-1a and a fixed mixer), never Qt's seeded
// qHash: the index file keeps them, so they must be the same on every machine and in every run.

// A stable 64-bit hash of a text.
quint64 textHash(QStringView text, quint64 seed = 0);

// Three characters: short enough that one typo in a stem of fifty changes only three of its
// shingles, long enough that two questions of one subject share few by chance.
inline constexpr int kShingleLength = 3;

// The hashes of the stem's and each option's shingles, sorted and unique. A text shorter than
// a shingle is one shingle. The answer is left out, so an answer conflict scores as a copy.
QList<quint64> questionShingles(const NormalisedQuestion &question);

// |a ∩ b| / |a ∪ b| of two sorted lists; 1 for two empty lists.
double jaccard(const QList<quint64> &a, const QList<quint64> &b);

// LSH over 40 MinHash values in 10 bands of 4: two questions share a band with probability J⁴
// per band, so at a shingle similarity of 0.75 (a short stem with one typo) they meet in at
// least one band 98 % of the time, and at 0.3 (two questions of one subject) 8 %.
inline constexpr int kBands = 10;
inline constexpr int kRowsPerBand = 4;
using BandKeys = std::array<qint64, kBands>;
BandKeys bandKeys(const QList<quint64> &shingles);

// The key of a stem with its option set: equal for questions that are the same after
// normalisation, whatever their answers.
qint64 stemOptionsKey(const NormalisedQuestion &question);
