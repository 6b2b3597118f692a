#include "duplicates/normalisation.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

bool isLatin(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isUpper(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

// Element symbols are one capital and at most one small letter, and formulas mix cases inside a
// run ("NaCl", "KMnO"): those runs keep their case. Words typed in one case, or capitalised at
// the start of a sentence, fold.
void foldRun(QString &text, qsizetype begin, qsizetype end)
{
    qsizetype uppers = 0;
    for (qsizetype i = begin; i < end; ++i)
        uppers += isUpper(text[i]);
    const qsizetype length = end - begin;
    const bool oneCase = uppers == 0 || uppers == length;
    const bool capitalised = uppers == 1 && isUpper(text[begin]) && length >= 3;
    if (!oneCase && !capitalised)
        return;
    for (qsizetype i = begin; i < end; ++i)
        text[i] = text[i].toLower();
}

char16_t foldedPunctuation(char16_t c)
{
    switch (c) {
    case u'、':
        return u',';
    case u'。':
        return u'.';
    case u'‘':
    case u'’':
        return u'\'';
    case u'“':
    case u'”':
        return u'"';
    case u'【':
        return u'[';
    case u'】':
        return u']';
    case u'〔':
        return u'(';
    case u'〕':
        return u')';
    case u'—':
    case u'–':
        return u'-';
    default:
        return c;
    }
}

bool isInvisible(QChar c)
{
    return c.isSpace() || c == u'\u200B' || c == u'\uFEFF';
}

const QRegularExpression &questionNumber()
{
    // A number followed by a digit is part of the question ("3.5 kg"), not its number.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(?:第\d+题[.,:]?|\(\d+\)|\[\d+\]|\d+[.,:)](?!\d)))"));
    return pattern;
}

const QRegularExpression &answerBracket()
{
    static const QRegularExpression pattern(QStringLiteral(R"(\([A-Fa-f√×✓✗✔✘对错]+\))"));
    return pattern;
}

const QRegularExpression &optionMarker()
{
    static const QRegularExpression pattern(QStringLiteral(R"(^(?:[A-Fa-f][.,:)]|\([A-Fa-f]\)))"));
    return pattern;
}

QString normalisedOption(const QString &option)
{
    return normalisedText(option).remove(optionMarker());
}

// The option letters an answer names ("A", "ABD", "A、C"), or nothing when it is no such answer.
QList<int> answerLetters(const QString &answer)
{
    QList<int> letters;
    for (const QChar c : answer) {
        const QChar upper = c.toUpper();
        if (upper >= u'A' && upper <= u'F') {
            if (!letters.contains(upper.unicode() - u'A'))
                letters << upper.unicode() - u'A';
        } else if (!isInvisible(c) && c != u',' && c != u'，' && c != u'、') {
            return {};
        }
    }
    return letters;
}

} // namespace

QString normalisedText(const QString &text)
{
    // Case first: white space still separates the words whose case is looked at.
    QString compatible = text.normalized(QString::NormalizationForm_KC);
    for (qsizetype i = 0; i < compatible.size();) {
        if (!isLatin(compatible[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < compatible.size() && isLatin(compatible[end]))
            ++end;
        foldRun(compatible, i, end);
        i = end;
    }
    QString out;
    out.reserve(compatible.size());
    for (const QChar c : std::as_const(compatible)) {
        if (isInvisible(c))
            continue;
        const QChar folded(foldedPunctuation(c.unicode()));
        if (folded == u'_' && out.endsWith(u'_'))
            continue;
        out.append(folded);
    }
    return out;
}

NormalisedQuestion normalisedQuestion(const QuestionText &question)
{
    NormalisedQuestion normalised;
    normalised.stem = normalisedText(question.timu);
    normalised.stem.remove(questionNumber());
    normalised.stem.replace(answerBracket(), QStringLiteral("()"));

    std::array<QString, 6> options;
    for (int i = 0; i < 6; ++i)
        options[i] = normalisedOption(question.options[i]);

    // Fill-in and applied questions keep their answer text in the options (the answer itself is
    // "任意"): those texts are the answer, in order.
    if (question.type == QuestionType::FillIn || question.type == QuestionType::Applied) {
        normalised.answer << normalisedText(question.answer);
        for (const QString &option : options) {
            if (!option.isEmpty())
                normalised.answer << option;
        }
        return normalised;
    }
    for (const QString &option : options) {
        if (!option.isEmpty())
            normalised.options << option;
    }
    normalised.options.sort();
    const QList<int> letters = answerLetters(question.answer);
    if (letters.isEmpty()) {
        normalised.answer << normalisedText(question.answer);
        return normalised;
    }
    for (const int letter : letters) {
        // A letter without its option cannot follow a reordering: it stands for itself.
        normalised.answer << (options[letter].isEmpty() ? QString(QChar(u'A' + letter)) + u'?'
                                                        : options[letter]);
    }
    normalised.answer.sort();
    return normalised;
}
