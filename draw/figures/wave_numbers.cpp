#include "wave_numbers.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {

constexpr int kInt16Min = -32768;
constexpr int kInt16Max = 32767;

std::optional<int> inInt16(long long value)
{
    if (value < kInt16Min || value > kInt16Max)
        return std::nullopt;
    return int(value);
}

} // namespace

std::optional<float> boxNumber(const QString &text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    // QLocale also reads "inf" and "nan", which are not numbers a user types into a box.
    if (!ok || !std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return float(value);
}

std::optional<int> toInt16(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value);
    if (rounded < kInt16Min || rounded > kInt16Max)
        return std::nullopt;
    return int(rounded);
}

std::optional<int> add16(int a, int b)
{
    return inInt16(static_cast<long long>(a) + b);
}

std::optional<int> multiply16(int a, int b)
{
    return inInt16(static_cast<long long>(a) * b);
}

double leadingNumber(const QString &text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    const int start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    int digits = 0;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    int end = i;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        int j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        const int exponentStart = j;
        while (j < n && text[j] >= u'0' && text[j] <= u'9')
            ++j;
        if (j > exponentStart)
            end = j;
    }
    const double value = QLocale::c().toDouble(text.mid(start, end - start));
    return std::isfinite(value) ? value : 0;
}

QString shortestDecimal(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}
