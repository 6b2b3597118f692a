#include "duplicates/shingles.h"

#include <algorithm>
#include <limits>

namespace {

quint64 mixed(quint64 x)
{
    // splitmix64's finaliser: FNV-1a alone leaves the high bits of short texts weak.
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}

void addShingles(QStringView text, quint64 seed, QList<quint64> &out)
{
    if (text.isEmpty())
        return;
    if (text.size() <= kShingleLength) {
        out << textHash(text, seed);
        return;
    }
    for (qsizetype i = 0; i + kShingleLength <= text.size(); ++i)
        out << textHash(text.mid(i, kShingleLength), seed);
}

// The MinHash permutations: x ↦ a·x + b over 64 bits with odd a, a bijection, applied to hashes
// that are already well mixed.
struct Permutation
{
    quint64 a;
    quint64 b;
};

const std::array<Permutation, kBands * kRowsPerBand> &permutations()
{
    static const auto table = [] {
        std::array<Permutation, kBands * kRowsPerBand> p {};
        for (size_t i = 0; i < p.size(); ++i)
            p[i] = { mixed(2 * i + 1) | 1u, mixed(2 * i + 2) };
        return p;
    }();
    return table;
}

} // namespace

quint64 textHash(QStringView text, quint64 seed)
{
    quint64 hash = 0xCBF29CE484222325ull ^ mixed(seed);
    for (const QChar c : text) {
        hash ^= c.unicode();
        hash *= 0x100000001B3ull;
    }
    return mixed(hash);
}

QList<quint64> questionShingles(const NormalisedQuestion &question)
{
    QList<quint64> shingles;
    shingles.reserve(question.stem.size() + 16 * question.options.size());
    addShingles(question.stem, 0, shingles);
    for (const QString &option : question.options)
        addShingles(option, 1, shingles);
    std::sort(shingles.begin(), shingles.end());
    shingles.erase(std::unique(shingles.begin(), shingles.end()), shingles.end());
    return shingles;
}

double jaccard(const QList<quint64> &a, const QList<quint64> &b)
{
    if (a.isEmpty() && b.isEmpty())
        return 1;
    qsizetype i = 0;
    qsizetype j = 0;
    qsizetype common = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i] < b[j]) {
            ++i;
        } else if (b[j] < a[i]) {
            ++j;
        } else {
            ++common;
            ++i;
            ++j;
        }
    }
    return double(common) / double(a.size() + b.size() - common);
}

BandKeys bandKeys(const QList<quint64> &shingles)
{
    const auto &p = permutations();
    std::array<quint64, kBands * kRowsPerBand> minima;
    minima.fill(std::numeric_limits<quint64>::max());
    for (const quint64 shingle : shingles) {
        for (size_t k = 0; k < minima.size(); ++k)
            minima[k] = std::min(minima[k], p[k].a * shingle + p[k].b);
    }
    BandKeys keys {};
    for (int band = 0; band < kBands; ++band) {
        quint64 hash = mixed(quint64(band) + 0x9E3779B97F4A7C15ull);
        for (int row = 0; row < kRowsPerBand; ++row)
            hash = mixed(hash ^ minima[size_t(band * kRowsPerBand + row)]);
        keys[size_t(band)] = qint64(hash);
    }
    return keys;
}

qint64 stemOptionsKey(const NormalisedQuestion &question)
{
    quint64 hash = textHash(question.stem);
    for (const QString &option : question.options)
        hash = mixed(hash ^ textHash(option, 1));
    return qint64(hash);
}
