#include "pasted_question_parser.h"

namespace {

// Every pass below walks the text once and writes a fresh copy. Repeated in-place replacing
// (QString::replace shifts the tail once per batch of matches) turns quadratic on pastes that
// are mostly markers, such as megabytes of "A.".

constexpr QStringView kLineBreak = u"\r\n";
constexpr QStringView kAnswerKeyword = u"答案";
// Option markers A. … F., and G. as the end of option F.
constexpr std::array<QStringView, 7> kMarkers = { u"A.", u"B.", u"C.", u"D.", u"E.", u"F.", u"G." };

bool isOptionLetter(QChar c)
{
    return c >= u'A' && c <= u'F';
}

// Punctuation that exam material puts after an option letter instead of ".".
bool isMarkerPunctuation(QChar c)
{
    return c == u'。' || c == u'，' || c == u',' || c == u'、';
}

// Writes into a buffer sized for the worst case and cuts it to what was written.
template <typename Writer> QString transform(QStringView text, qsizetype maxGrowth, Writer write)
{
    QString result(text.size() * maxGrowth, Qt::Uninitialized);
    QChar *const begin = result.data();
    QChar *out = begin;
    write(out);
    result.truncate(out - begin);
    return result;
}

QString replaceAll(QStringView text, QStringView before, QStringView after)
{
    qsizetype at = text.indexOf(before);
    if (at < 0)
        return text.toString();
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    while (at >= 0) {
        result.append(text.mid(from, at - from));
        result.append(after);
        from = at + before.size();
        at = text.indexOf(before, from);
    }
    result.append(text.mid(from));
    return result;
}

QString removeLineBreaks(QStringView text)
{
    return replaceAll(text, kLineBreak, {});
}

QString replaceApostrophes(QStringView text)
{
    QString result = text.toString();
    for (QChar &c : result) {
        if (c == u'\'')
            c = u'’';
    }
    return result;
}

// "A." → "A" … "F." → "F". The six replacements cannot feed one another (each only removes
// a dot after its own letter), so one pass gives the same text as six.
QString dropDotsAfterOptionLetters(QStringView text)
{
    return transform(text, 1, [text](QChar *&out) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            *out++ = text[i];
            if (isOptionLetter(text[i]) && i + 1 < text.size() && text[i + 1] == u'.')
                ++i;
        }
    });
}

// Removes "?" and narrows the full-width "．" to ".".
QString removeQuestionMarksAndNarrowDots(QStringView text)
{
    return transform(text, 1, [text](QChar *&out) {
        for (QChar c : text) {
            if (c == u'?')
                continue;
            *out++ = (c == u'．') ? QChar(u'.') : c;
        }
    });
}

// "A。", "A，", "A," and "A、" (and the same for B … F) become "A.". The replaced pairs never
// overlap and never create one another, so one pass matches the replacements one by one.
QString unifyMarkerPunctuation(QStringView text)
{
    return transform(text, 1, [text](QChar *&out) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            *out++ = text[i];
            if (isOptionLetter(text[i]) && i + 1 < text.size()
                && isMarkerPunctuation(text[i + 1])) {
                *out++ = u'.';
                ++i;
            }
        }
    });
}

// The edit window's rule: every capital A–F starts an option.
QString markEveryOptionLetter(QStringView text)
{
    return transform(text, 2, [text](QChar *&out) {
        for (QChar c : text) {
            *out++ = c;
            if (isOptionLetter(c))
                *out++ = u'.';
        }
    });
}

// ".." → "." in one left-to-right pass: "..." becomes "..".
QString collapseDoubleDots(QStringView text)
{
    return transform(text, 1, [text](QChar *&out) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            *out++ = text[i];
            if (text[i] == u'.' && i + 1 < text.size() && text[i + 1] == u'.')
                ++i;
        }
    });
}

QString normalize(QStringView pasted, PasteWindow window)
{
    QString text = removeQuestionMarksAndNarrowDots(pasted);
    text = unifyMarkerPunctuation(text);
    if (window == PasteWindow::EditQuestion)
        text = markEveryOptionLetter(text);
    text = collapseDoubleDots(text);
    text = replaceApostrophes(text);
    // One after the other, as an earlier replacement can complete a later keyword:
    // "正确参考答案" becomes "正确答案" and then "答案".
    for (QStringView keyword :
        { u"参考答案", u"正确答案", u"标准答案", u"本题答案", u"此题答案", u"笞案" })
        text = replaceAll(text, keyword, kAnswerKeyword);
    return text;
}

// The text after the first occurrence of marker up to its second occurrence (or the end);
// nothing when the marker does not occur.
std::optional<QStringView> textBetweenFirstAndSecond(QStringView text, QStringView marker)
{
    const qsizetype first = text.indexOf(marker);
    if (first < 0)
        return std::nullopt;
    const qsizetype start = first + marker.size();
    const qsizetype second = text.indexOf(marker, start);
    return second < 0 ? text.mid(start) : text.mid(start, second - start);
}

QStringView textBeforeFirst(QStringView text, QStringView marker)
{
    const qsizetype at = text.indexOf(marker);
    return at < 0 ? text : text.left(at);
}

bool keepsOnlyOneAnswerLetter(QuestionType type)
{
    return type == QuestionType::Single || type == QuestionType::TrueFalse
        || type == QuestionType::FillIn;
}

// Letters A–F that occur anywhere in the answer text once it is in upper case, in alphabetical
// order. Each character is upper-cased on its own: the full mapping of QString::toUpper turns
// the ligatures of PDF copies ("ﬁ", "ﬀ") into "FI" and "FF" and would invent an F.
QString answerLetters(QStringView answerText)
{
    std::array<bool, 6> seen {};
    for (QChar c : answerText) {
        const QChar upper = c.toUpper();
        if (isOptionLetter(upper))
            seen[upper.unicode() - u'A'] = true;
    }
    QString letters;
    for (int i = 0; i < 6; ++i) {
        if (seen[i])
            letters.append(QChar(u'A' + i));
    }
    return letters;
}

void parseSplitPath(const PasteInput &input, QuestionBoxes &boxes)
{
    QString text = normalize(input.pasted, input.window);

    const qsizetype answerAt = text.indexOf(kAnswerKeyword);
    if (answerAt >= 0) {
        boxes.answer = answerLetters(*textBetweenFirstAndSecond(text, kAnswerKeyword));
        text.truncate(answerAt);
        if (keepsOnlyOneAnswerLetter(input.ticked))
            boxes.answer.truncate(1);
    }

    if (const auto optionA = textBetweenFirstAndSecond(text, kMarkers[0])) {
        if (boxes.timu.isEmpty())
            boxes.timu = removeLineBreaks(textBeforeFirst(text, kMarkers[0]));
        boxes.options[0] = removeLineBreaks(textBeforeFirst(*optionA, kMarkers[1]));
    }
    for (int i = 1; i < 6; ++i) {
        if (const auto option = textBetweenFirstAndSecond(text, kMarkers[i]))
            boxes.options[i] = removeLineBreaks(textBeforeFirst(*option, kMarkers[i + 1]));
    }

    for (QString &option : boxes.options)
        option = dropDotsAfterOptionLetters(option);
}

bool containsNeitherAnorB(QStringView text)
{
    for (QChar c : text) {
        if (c == u'A' || c == u'B')
            return false;
    }
    return true;
}

} // namespace

QuestionBoxes parsePastedQuestion(const PasteInput &input)
{
    QuestionBoxes boxes = input.boxes;
    if (input.pasted.isEmpty())
        return boxes;
    const QString &earlierQuestion = input.boxes.timu;

    if (input.ticked == QuestionType::TrueFalse) {
        boxes.timu = dropDotsAfterOptionLetters(replaceApostrophes(input.pasted));
        if (boxes.answer.isEmpty())
            boxes.answer = QStringLiteral("A");
    }

    if (containsNeitherAnorB(input.pasted)) {
        boxes.timu = input.pasted;
        boxes.timu.replace(u'?', u' ');
    } else {
        parseSplitPath(input, boxes);
    }

    const bool writtenAnswer
        = input.ticked == QuestionType::FillIn || input.ticked == QuestionType::Applied;
    if (input.window == PasteWindow::AddQuestion && writtenAnswer && !boxes.timu.isEmpty()
        && boxes.options[0].isEmpty())
        boxes.options[0] = boxes.timu;
    if (earlierQuestion.contains(u"题目如图"))
        boxes.timu.append(u"【题目如图】");
    if (input.ticked == QuestionType::TrueFalse) {
        boxes.options[0] = QStringLiteral("正确");
        boxes.options[1] = QStringLiteral("错误");
    }
    return boxes;
}

QString normalizeLineBreaks(QStringView text)
{
    return transform(text, 2, [text](QChar *&out) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == u'\r' || c == u'\n') {
                *out++ = u'\r';
                *out++ = u'\n';
                if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                    ++i;
            } else {
                *out++ = c;
            }
        }
    });
}
