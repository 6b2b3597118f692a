#include "importing/answer_sheet.h"

#include <QStringList>

#include <algorithm>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isSeparator(QChar c)
{
    return c.isSpace() || c == u',' || c == u';' || c == u'、' || c == u'，' || c == u'；';
}

bool isRangeMark(QChar c)
{
    return c == u'-' || c == u'~' || c == u'—' || c == u'–' || c == u'至' || c == u'到';
}

const QStringList kTruthWords = { QStringLiteral("正确"), QStringLiteral("错误"),
    QStringLiteral("对"), QStringLiteral("错"), QStringLiteral("√"), QStringLiteral("×"),
    QStringLiteral("✓"), QStringLiteral("✗"), QStringLiteral("T"), QStringLiteral("F") };

bool isLetterAnswer(QStringView text)
{
    if (text.isEmpty() || text.size() > 8)
        return false;
    for (const QChar c : text) {
        if (c < u'A' || c > u'H')
            return false;
    }
    return true;
}

bool isAnswer(QStringView text)
{
    return isLetterAnswer(text) || kTruthWords.contains(text);
}

// One answer per question of the range: groups as written ("AB ACD BD"), or one letter or mark
// each ("ABCDA").
std::optional<QStringList> splitRange(QStringView answers, int count)
{
    QStringList groups;
    for (const QStringView group : answers.tokenize(u' ', Qt::SkipEmptyParts)) {
        for (const QStringView piece : group.tokenize(u',', Qt::SkipEmptyParts))
            groups << piece.toString();
    }
    if (groups.size() == count && std::all_of(groups.cbegin(), groups.cend(), [](const QString &g) {
            return isAnswer(g);
        }))
        return groups;
    const QString joined = groups.join(QString());
    if (joined.size() != count)
        return std::nullopt;
    QStringList each;
    for (const QChar c : joined) {
        if (!isAnswer(QStringView(&c, 1)))
            return std::nullopt;
        each << QString(c);
    }
    return each;
}

} // namespace

std::optional<QList<SheetEntry>> answerSheetLine(QStringView folded, int minimumEntries)
{
    QList<SheetEntry> entries;
    qsizetype at = 0;
    const auto skip = [&]() {
        while (at < folded.size() && isSeparator(folded[at]))
            ++at;
    };
    const auto readNumber = [&](int &value) {
        const qsizetype start = at;
        value = 0;
        while (at < folded.size() && isDigit(folded[at]) && at - start < 4)
            value = value * 10 + (folded[at++].unicode() - u'0');
        return at > start && value > 0;
    };
    skip();
    while (at < folded.size()) {
        int first = 0;
        if (!readNumber(first))
            return std::nullopt;
        while (at < folded.size() && folded[at] == u' ')
            ++at;
        int last = first;
        const bool range = at < folded.size() && isRangeMark(folded[at]);
        if (range) {
            ++at;
            while (at < folded.size() && folded[at] == u' ')
                ++at;
            if (!readNumber(last) || last < first || last - first >= 100)
                return std::nullopt;
        }
        while (at < folded.size() && folded[at] == u' ')
            ++at;
        if (at < folded.size() && (folded[at] == u'.' || folded[at] == u':' || folded[at] == u'、'))
            ++at;
        // The answers run to the next number.
        const qsizetype start = at;
        while (at < folded.size() && !isDigit(folded[at]))
            ++at;
        QString answers = folded.sliced(start, at - start).toString();
        for (QChar &c : answers) {
            if (isSeparator(c))
                c = c == u',' || c == u'，' || c == u'、' || c == u';' || c == u'；' ? u',' : u' ';
        }
        answers = answers.trimmed();
        while (answers.endsWith(u','))
            answers.chop(1);
        if (range) {
            const std::optional<QStringList> each = splitRange(answers, last - first + 1);
            if (!each)
                return std::nullopt;
            for (int i = 0; i < each->size(); ++i)
                entries << SheetEntry { first + i, each->at(i) };
        } else {
            answers.remove(u' ');
            answers.remove(u',');
            if (!isAnswer(answers))
                return std::nullopt;
            entries << SheetEntry { first, answers };
        }
        skip();
    }
    if (entries.size() < minimumEntries)
        return std::nullopt;
    return entries;
}

std::optional<QList<SheetEntry>> answerSheetRows(QStringView numbers, QStringView answers)
{
    QList<QStringView> numberCells;
    for (const QStringView cell : numbers.split(u'\t'))
        numberCells << cell.trimmed();
    QList<QStringView> answerCells;
    for (const QStringView cell : answers.split(u'\t'))
        answerCells << cell.trimmed();
    const bool numbersHeaded = !numberCells.isEmpty()
        && (numberCells.first() == u"题号" || numberCells.first() == u"题目"
            || numberCells.first() == u"题次");
    if (numbersHeaded)
        numberCells.removeFirst();
    const bool answersHeaded = !answerCells.isEmpty()
        && (answerCells.first().endsWith(u"答案") || answerCells.first() == u"选项");
    if (answersHeaded)
        answerCells.removeFirst();
    const bool headed = numbersHeaded && answersHeaded;
    // Word leaves empty cells at the end of a shorter band.
    while (!numberCells.isEmpty() && numberCells.last().isEmpty()
        && answerCells.size() < numberCells.size())
        numberCells.removeLast();
    while (answerCells.size() > numberCells.size() && answerCells.last().isEmpty())
        answerCells.removeLast();
    // A band of one question only under its headers, else at least two numbers.
    if (numberCells.size() < (headed ? 1 : 2) || answerCells.size() > numberCells.size())
        return std::nullopt;
    QList<SheetEntry> entries;
    for (qsizetype i = 0; i < numberCells.size(); ++i) {
        if (numberCells[i].isEmpty())
            continue;
        bool ok = false;
        const int number = numberCells[i].toInt(&ok);
        if (!ok || number <= 0)
            return std::nullopt;
        QString answer = i < answerCells.size() ? answerCells[i].toString() : QString();
        answer.remove(u' ');
        // A blank cell is a question the key leaves open; the others keep their numbers.
        if (answer.isEmpty())
            continue;
        if (!isAnswer(answer))
            return std::nullopt;
        entries << SheetEntry { number, answer };
    }
    return entries;
}
