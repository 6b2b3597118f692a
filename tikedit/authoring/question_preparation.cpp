#include "authoring/question_preparation.h"

#include "authoring/sequence_number.h"

#include <cmath>

QString preparedQuestion(const QString &timu)
{
    QString text = timu;
    text.replace(QLatin1Char('\''), QChar(0x2018));
    static const char *const markers[] = { "A.", "B.", "C.", "D." };
    bool marked = false;
    for (const char *marker : markers)
        marked = marked || text.contains(QLatin1String(marker));
    if (marked) {
        for (const char *marker : markers)
            text.replace(QLatin1String(marker), QLatin1String(marker, 1));
    }
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

QString storedOption(const QString &option)
{
    QString text = option;
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    return text;
}

std::optional<int> nextSequenceNumber(const QString &id2Box)
{
    if (!isNumericText(id2Box))
        return 0;
    const double next = std::floor(id2Box.trimmed().toDouble()) + 1;
    if (!std::isfinite(next) || next < kSequenceNumberMin || next > kSequenceNumberMax)
        return std::nullopt;
    return int(next);
}

QString sequenceNumberRangeMessage(const QString &id2Box)
{
    return QStringLiteral("【错误】序号【%1】加一后超出了 %2～%3，无法保存。请把序号改小后再提交。")
        .arg(id2Box.trimmed())
        .arg(kSequenceNumberMin)
        .arg(kSequenceNumberMax);
}
