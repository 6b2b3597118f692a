#include "importing/paper_markers.h"

#include <QStringList>

#include <array>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c.isSpace();
}

qsizetype skipBlanks(QStringView text, qsizetype at)
{
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at;
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isCapital(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

// Digits from at; their value and the first position after them (at itself when none).
qsizetype readNumber(QStringView text, qsizetype at, int &value)
{
    value = 0;
    qsizetype end = at;
    while (end < text.size() && isAsciiDigit(text[end]) && end - at < 4) {
        value = value * 10 + (text[end].unicode() - u'0');
        ++end;
    }
    if (end < text.size() && isAsciiDigit(text[end]))
        return at; // five digits and more: a number in the text, a year, not a question
    return end;
}

bool startsWithAt(QStringView text, qsizetype at, QStringView word)
{
    return text.sliced(at).startsWith(word);
}

// The marker of a capital letter at at (no checks of what precedes it).
std::optional<OptionMarker> markerAt(QStringView text, qsizetype at)
{
    if (at >= text.size())
        return std::nullopt;
    const QChar c = text[at];
    OptionMarker marker;
    marker.position = at;
    qsizetype end = 0;
    if ((c == u'(' || c == u'[' || c == u'【') && at + 2 < text.size() && isCapital(text[at + 1])) {
        const QChar close = c == u'(' ? u')' : c == u'[' ? u']' : u'】';
        if (text[at + 2] != close)
            return std::nullopt;
        marker.letter = text[at + 1].unicode() - u'A';
        end = at + 3;
    } else if (isCapital(c) && at + 1 < text.size()) {
        const QChar mark = text[at + 1];
        if (mark != u'.' && mark != u'、' && mark != u')' && mark != u':')
            return std::nullopt;
        // "A.B." names points, it opens no option.
        if (mark == u'.' && at + 3 < text.size() && isCapital(text[at + 2])
            && (text[at + 3] == u'.' || text[at + 3] == u'、'))
            return std::nullopt;
        marker.letter = c.unicode() - u'A';
        end = at + 2;
    } else {
        return std::nullopt;
    }
    marker.length = skipBlanks(text, end) - at;
    return marker;
}

// Chinese characters and punctuation may run straight into a marker ("甲B.乙").
bool isWideCharacter(QChar c)
{
    return c.unicode() >= 0x2E80;
}

struct Word
{
    QStringView text;
    bool value;
};

// Longest first, so "正确" is not read as a bare "正".
constexpr std::array<Word, 12> kTruthWords = { {
    { u"正确", true },
    { u"错误", false },
    { u"对", true },
    { u"错", false },
    { u"√", true },
    { u"×", false },
    { u"✓", true },
    { u"✔", true },
    { u"✗", false },
    { u"✘", false },
    { u"T", true },
    { u"F", false },
} };

const QStringList kAnswerWords
    = { QStringLiteral("参考答案"), QStringLiteral("正确答案"), QStringLiteral("标准答案"),
          QStringLiteral("本题答案"), QStringLiteral("此题答案"), QStringLiteral("答案") };

const QStringList kExplanationWords = { QStringLiteral("答案解析"), QStringLiteral("试题解析"),
    QStringLiteral("解析"), QStringLiteral("详解"), QStringLiteral("分析"), QStringLiteral("点评"),
    QStringLiteral("点拨"), QStringLiteral("点睛"), QStringLiteral("解答"), QStringLiteral("考点"),
    QStringLiteral("思路") };

// "word：" or "word:" at at, "【word】" when bracketed; with bareAllowed also the word alone
// ("答案 B" at the start of a line). The length through the blanks after, 0 when none.
qsizetype wordMarkerLength(
    QStringView text, qsizetype at, const QStringList &words, bool bracketed, bool bareAllowed)
{
    for (const QString &word : words) {
        qsizetype end = at + (bracketed ? 1 : 0);
        if (!startsWithAt(text, end, word))
            continue;
        end += word.size();
        if (bracketed) {
            if (end >= text.size() || text[end] != u'】')
                continue;
            ++end;
            // "【答案】：B"
            if (const qsizetype colon = skipBlanks(text, end);
                colon < text.size() && text[colon] == u':')
                end = colon + 1;
        } else {
            end = skipBlanks(text, end);
            if (end < text.size() && text[end] == u':')
                ++end;
            else if (!bareAllowed || !answerTokenAt(text.sliced(end)))
                continue;
        }
        return skipBlanks(text, end) - at;
    }
    return 0;
}

struct TypeWord
{
    QStringView word;
    Heading::Kind kind;
    QuestionType type; // for Type
};

// Longest and most specific first: "不定项选择" before "选择", "非选择" before "选择".
constexpr std::array<TypeWord, 50> kTypeWords = { {
    // Primary school: "我会填" "我会判" "我会选" "我会算".
    { u"我会填", Heading::Type, QuestionType::FillIn },
    { u"我会判", Heading::Type, QuestionType::TrueFalse },
    { u"我会选", Heading::Choice, QuestionType::None },
    { u"我会算", Heading::Type, QuestionType::Applied },
    { u"我会解决", Heading::Type, QuestionType::Applied },
    { u"不定项选择", Heading::Type, QuestionType::Multiple },
    { u"多项选择", Heading::Type, QuestionType::Multiple },
    { u"多选", Heading::Type, QuestionType::Multiple },
    { u"单项选择", Heading::Type, QuestionType::Single },
    { u"单选", Heading::Type, QuestionType::Single },
    { u"单项填空", Heading::Type, QuestionType::Single },
    { u"完形填空", Heading::Type, QuestionType::Single },
    { u"完型填空", Heading::Type, QuestionType::Single },
    { u"非选择", Heading::Other, QuestionType::None },
    { u"选择", Heading::Choice, QuestionType::None },
    { u"选一选", Heading::Choice, QuestionType::None },
    { u"判断", Heading::Type, QuestionType::TrueFalse },
    { u"判一判", Heading::Type, QuestionType::TrueFalse },
    { u"辨一辨", Heading::Type, QuestionType::TrueFalse },
    { u"是非", Heading::Type, QuestionType::TrueFalse },
    { u"对错", Heading::Type, QuestionType::TrueFalse },
    { u"语法填空", Heading::Type, QuestionType::FillIn },
    { u"单词拼写", Heading::Type, QuestionType::FillIn },
    { u"填空", Heading::Type, QuestionType::FillIn },
    { u"填一填", Heading::Type, QuestionType::FillIn },
    { u"默写", Heading::Type, QuestionType::FillIn },
    { u"简答", Heading::Type, QuestionType::Applied },
    { u"计算", Heading::Type, QuestionType::Applied },
    { u"算一算", Heading::Type, QuestionType::Applied },
    { u"口算", Heading::Type, QuestionType::Applied },
    { u"应用", Heading::Type, QuestionType::Applied },
    { u"解决问题", Heading::Type, QuestionType::Applied },
    { u"案例分析", Heading::Type, QuestionType::Applied },
    { u"论述", Heading::Type, QuestionType::Applied },
    { u"问答", Heading::Type, QuestionType::Applied },
    { u"解答", Heading::Type, QuestionType::Applied },
    { u"证明", Heading::Type, QuestionType::Applied },
    { u"作图", Heading::Type, QuestionType::Applied },
    { u"画一画", Heading::Type, QuestionType::Applied },
    { u"实验", Heading::Type, QuestionType::Applied },
    { u"探究", Heading::Type, QuestionType::Applied },
    { u"推断", Heading::Type, QuestionType::Applied },
    { u"辨析", Heading::Type, QuestionType::Applied },
    { u"综合", Heading::Type, QuestionType::Applied },
    { u"材料", Heading::Type, QuestionType::Applied },
    { u"分析", Heading::Type, QuestionType::Applied },
    { u"作文", Heading::Type, QuestionType::Applied },
    { u"写作", Heading::Type, QuestionType::Applied },
    { u"书面表达", Heading::Type, QuestionType::Applied },
    { u"编程", Heading::Type, QuestionType::Applied },
} };

bool isChineseNumeral(QChar c)
{
    static const QString numerals = QStringLiteral("一二三四五六七八九十百零〇");
    return numerals.contains(c);
}

bool isRomanNumeral(QChar c)
{
    return c.unicode() >= 0x2160 && c.unicode() <= 0x217F;
}

struct Prefix
{
    qsizetype length = 0;
    int rank = 3;
};

// A section prefix ("一、" "（二）" "第三部分" "第四大题" "Ⅰ." "I."), its length 0 when none.
Prefix sectionPrefix(QStringView text)
{
    qsizetype at = 0;
    if (at < text.size() && text[at] == u'(') {
        qsizetype end = at + 1;
        while (end < text.size() && (isChineseNumeral(text[end]) || isRomanNumeral(text[end])))
            ++end;
        if (end > at + 1 && end < text.size() && text[end] == u')')
            return { skipBlanks(text, end + 1), 2 };
        return {};
    }
    if (startsWithAt(text, at, u"第")) {
        qsizetype end = at + 1;
        while (end < text.size()
            && (isChineseNumeral(text[end]) || isAsciiDigit(text[end]) || isRomanNumeral(text[end])
                || text[end] == u'I' || text[end] == u'V'))
            ++end;
        struct Unit
        {
            QStringView word;
            int rank;
        };
        for (const Unit unit : { Unit { u"部分", 0 }, Unit { u"大题", 1 }, Unit { u"节", 2 },
                 Unit { u"卷", 0 }, Unit { u"篇", 0 }, Unit { u"单元", 0 }, Unit { u"模块", 0 } }) {
            if (end > at + 1 && startsWithAt(text, end, unit.word)) {
                qsizetype after = skipBlanks(text, end + unit.word.size());
                if (after < text.size() && (text[after] == u':' || text[after] == u'、'))
                    after = skipBlanks(text, after + 1);
                return { after, unit.rank };
            }
        }
        return {};
    }
    qsizetype end = at;
    while (end < text.size() && isChineseNumeral(text[end]))
        ++end;
    int rank = 1;
    if (end == at) {
        // Roman numerals as some papers number their parts, in their own characters or in
        // capitals ("II.").
        while (end < text.size() && isRomanNumeral(text[end]))
            ++end;
        if (end == at) {
            while (
                end < text.size() && (text[end] == u'I' || text[end] == u'V' || text[end] == u'X'))
                ++end;
            if (end > at && (end >= text.size() || text[end] != u'.'))
                return {};
        }
        rank = 0;
    }
    if (end > at && end < text.size()
        && (text[end] == u'、' || text[end] == u'.' || text[end] == u':' || isBlank(text[end])))
        return { skipBlanks(text, end + 1), rank };
    return {};
}

// The section's name: what stands before its notes ("单项选择题" of "单项选择题（每题2分）",
// "选择题" of "（选择题 共60分）", "填空" of "填空。").
QStringView sectionName(QStringView rest)
{
    QStringView name = rest.trimmed();
    if (name.startsWith(u'(')) {
        const qsizetype close = name.indexOf(u')');
        name = name.sliced(1, (close < 0 ? name.size() : close) - 1).trimmed();
    }
    static const QString stops = QStringLiteral(":：(（,，。.;；!！ \t[【");
    qsizetype end = 0;
    while (end < name.size() && !stops.contains(name[end]))
        ++end;
    return name.first(end);
}

const QStringList kAnswerTitleEnds = { QStringLiteral("参考答案"), QStringLiteral("答案"),
    QStringLiteral("解析"), QStringLiteral("详解"), QStringLiteral("评分标准"),
    QStringLiteral("评分意见"), QStringLiteral("评分细则"), QStringLiteral("评分参考"),
    QStringLiteral("答案详解"), QStringLiteral("试题答案") };

// "参考答案", "【参考答案】", "答案与解析", "九年级历史参考答案", "化学参考答案及评分标准",
// "高一数学参考答案及评分意见", "参考答案（仅供参考）": a title that names the answers and ends
// with them. The length of the title, 0 when the text is not one.
qsizetype answerTitleLength(QStringView text)
{
    qsizetype end = 0;
    const bool bracketed = !text.isEmpty() && (text[0] == u'【' || text[0] == u'[');
    QStringView inner = text;
    if (bracketed) {
        const qsizetype close = text.indexOf(text[0] == u'【' ? u'】' : u']');
        if (close < 0)
            return 0;
        inner = text.sliced(1, close - 1);
        end = close + 1;
    } else {
        static const QString stops = QStringLiteral(":(（[【");
        qsizetype stop = 0;
        while (stop < text.size() && !stops.contains(text[stop]))
            ++stop;
        inner = text.first(stop).trimmed();
        end = stop;
    }
    if (inner.isEmpty() || inner.size() > 24
        || (!inner.contains(u"答案") && !inner.contains(u"解析")))
        return 0;
    bool endsRight = false;
    for (const QString &word : kAnswerTitleEnds)
        endsRight = endsRight || inner.endsWith(word);
    if (!endsRight)
        return 0;
    // "解析" alone is the explanation's marker, not a title.
    if (inner == u"解析" || inner == u"详解" || inner == u"答案解析" || inner == u"试题解析")
        return 0;
    for (const QChar c : inner) {
        if (isAsciiDigit(c))
            return 0; // "第3题答案" names one question
    }
    end = skipBlanks(text, end);
    if (end < text.size() && text[end] == u':')
        end = skipBlanks(text, end + 1);
    return end;
}

} // namespace

qsizetype sectionPrefixAt(QStringView folded)
{
    const qsizetype start = skipBlanks(folded, 0);
    const Prefix prefix = sectionPrefix(folded.sliced(start));
    return prefix.length > 0 ? start + prefix.length : 0;
}

QString foldWidth(QStringView text)
{
    QString folded(text.size(), Qt::Uninitialized);
    QChar *out = folded.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0xFF01 && c <= 0xFF5E)
            out[i] = QChar(char16_t(c - 0xFEE0));
        else if (c == 0x3000)
            out[i] = QChar(u' ');
        else
            out[i] = text[i];
    }
    return folded;
}

std::optional<QuestionNumber> questionNumberAt(QStringView folded)
{
    const qsizetype start = skipBlanks(folded, 0);
    QuestionNumber number;
    qsizetype end = 0;
    if (startsWithAt(folded, start, u"第")) {
        const qsizetype digits = skipBlanks(folded, start + 1);
        const qsizetype after = readNumber(folded, digits, number.number);
        if (after == digits)
            return std::nullopt;
        end = skipBlanks(folded, after);
        if (!startsWithAt(folded, end, u"题"))
            return std::nullopt;
        ++end;
        if (end < folded.size()
            && (folded[end] == u'.' || folded[end] == u'、' || folded[end] == u':'))
            ++end;
        number.style = NumberStyle::Worded;
    } else if (start < folded.size() && folded[start] == u'(') {
        const qsizetype digits = skipBlanks(folded, start + 1);
        const qsizetype after = readNumber(folded, digits, number.number);
        if (after == digits)
            return std::nullopt;
        end = skipBlanks(folded, after);
        if (end >= folded.size() || folded[end] != u')')
            return std::nullopt;
        ++end;
        number.style = NumberStyle::Bracketed;
    } else {
        const qsizetype after = readNumber(folded, start, number.number);
        if (after == start || after >= folded.size())
            return std::nullopt;
        const QChar mark = folded[after];
        if (mark != u'.' && mark != u'、')
            return std::nullopt;
        if (mark == u'.' && after + 1 < folded.size() && isAsciiDigit(folded[after + 1]))
            return std::nullopt;
        end = after + 1;
        number.style = NumberStyle::Dotted;
    }
    if (number.number <= 0)
        return std::nullopt;
    number.length = skipBlanks(folded, end);
    return number;
}

std::optional<OptionMarker> optionMarkerAtStart(QStringView folded)
{
    return markerAt(folded, skipBlanks(folded, 0));
}

std::optional<OptionMarker> optionMarkerFrom(QStringView folded, int letter, qsizetype from)
{
    const QChar capital(char16_t(u'A' + letter));
    for (qsizetype at = qMax<qsizetype>(from, 1); at < folded.size(); ++at) {
        const QChar c = folded[at];
        const bool bracket = c == u'(' || c == u'[' || c == u'【';
        if (!(bracket && at + 1 < folded.size() && folded[at + 1] == capital) && c != capital)
            continue;
        const std::optional<OptionMarker> marker = markerAt(folded, at);
        if (!marker || marker->letter != letter)
            continue;
        const QChar before = folded[at - 1];
        if (isBlank(before))
            return marker;
        const QChar mark = bracket ? QChar(u'(') : folded[at + 1];
        if (isWideCharacter(before) && mark != u'、' && !isAsciiLetter(before))
            return marker;
    }
    return std::nullopt;
}

std::optional<SegmentMarker> segmentMarkerFrom(
    QStringView folded, qsizetype from, std::optional<SegmentKind> skip)
{
    for (qsizetype at = from; at < folded.size(); ++at) {
        const QChar c = folded[at];
        const bool bracketed = c == u'【';
        if (!bracketed && c != u'答' && c != u'参' && c != u'正' && c != u'标' && c != u'本'
            && c != u'此' && c != u'解' && c != u'详' && c != u'分' && c != u'点' && c != u'试'
            && c != u'考' && c != u'思')
            continue;
        if (skip != SegmentKind::Explanation) {
            if (const qsizetype length
                = wordMarkerLength(folded, at, kExplanationWords, bracketed, false))
                return SegmentMarker { SegmentKind::Explanation, at, length };
        }
        if (skip != SegmentKind::Answer) {
            const bool lineStart = at == skipBlanks(folded, 0);
            if (const qsizetype length
                = wordMarkerLength(folded, at, kAnswerWords, bracketed, lineStart))
                return SegmentMarker { SegmentKind::Answer, at, length };
        }
    }
    return std::nullopt;
}

std::optional<Heading> headingOf(QStringView folded)
{
    const QStringView line = folded.trimmed();
    if (line.isEmpty())
        return std::nullopt;
    const Prefix prefix = sectionPrefix(line);
    const QStringView rest = line.sliced(prefix.length);

    if (const qsizetype title = answerTitleLength(rest); title > 0) {
        // "答案：B" and "答案：(0, 1)" are answers; a title holds nothing more than a note in
        // brackets ("参考答案（仅供参考）").
        const QStringView after = rest.sliced(title).trimmed();
        const bool colon = rest.first(title).contains(u':');
        bool note = after.startsWith(u'(') && !colon && !questionNumberAt(after);
        if (note) {
            bool chinese = false;
            for (const QChar c : after)
                chinese = chinese || c.unicode() >= 0x4E00;
            note = chinese;
        }
        if (after.isEmpty() || note)
            return Heading { Heading::Answers, {}, prefix.length > 0 ? prefix.rank : 3 };
        return std::nullopt;
    }
    // An English paper's key: "Key", "Answer Key", "Answers:".
    {
        QString english = rest.toString().toLower();
        if (english.endsWith(u':'))
            english.chop(1);
        english = english.trimmed();
        if (english == u"key" || english == u"keys" || english == u"answer key"
            || english == u"answer keys" || english == u"answers")
            return Heading { Heading::Answers, {}, prefix.length > 0 ? prefix.rank : 3 };
    }
    if (prefix.length == 0 && questionNumberAt(line))
        return std::nullopt;

    // A heading names its type first; its notes on scoring follow and may be long. Without a
    // prefix it is the name alone or the name before its notes, so that a question sentence
    // that mentions "计算" is no heading.
    const QStringView name = sectionName(rest);
    if (prefix.length == 0 && name.size() > 10)
        return std::nullopt;
    for (const TypeWord &entry : kTypeWords) {
        // "常识判断" and "判断推理" name parts of choice questions: a type word stands first,
        // or a little later in a name of a question type ("基础选择题").
        const qsizetype at = name.indexOf(entry.word);
        if (at < 0 || at > 4 || (at > 0 && !name.endsWith(u'题')))
            continue;
        const qsizetype end = at + entry.word.size();
        // "选择题", "选择", "单项选择（共10题）", "阅读下列材料" is no heading of 材料.
        const QStringView tail = name.sliced(end);
        if (!tail.isEmpty() && !tail.startsWith(u'题') && !tail.startsWith(u"理解")
            && !tail.startsWith(u"说明") && !tail.startsWith(u"与") && !tail.startsWith(u"和")
            && tail.size() > 2)
            continue;
        // Without a prefix the name is all there is, or a name of a question type ("选择题")
        // before its notes; "材料：2023年……" is a question's material.
        if (prefix.length == 0 && name.size() < rest.trimmed().size() && !tail.startsWith(u'题'))
            continue;
        if (prefix.length == 0 && rest.size() > 60 && !rest.sliced(name.size()).startsWith(u'(')
            && !rest.sliced(name.size()).startsWith(u':'))
            continue;
        return Heading { entry.kind, entry.type, prefix.length > 0 ? prefix.rank : 3 };
    }
    if (prefix.length > 0 && rest.trimmed().isEmpty())
        return Heading { Heading::Other, {}, prefix.rank }; // "第一部分" alone
    // "一、1-3 CBB" and "二、4.单位" are a key's parts, no section's name.
    if (!rest.isEmpty() && isAsciiDigit(rest[0]))
        return std::nullopt;
    if (prefix.length > 0 && !rest.isEmpty() && name.size() <= 16 && !questionNumberAt(rest)
        && !answerTokenAt(rest).has_value())
        return Heading { Heading::Other, {}, prefix.rank };
    if (prefix.length > 0 && !rest.isEmpty() && name.size() <= 16 && !questionNumberAt(rest)) {
        // "一、阅读" starts like an answer "A": a name of Chinese characters is a name.
        bool chinese = !name.isEmpty();
        for (const QChar c : name)
            chinese = chinese && c.unicode() >= 0x2E80;
        if (chinese)
            return Heading { Heading::Other, {}, prefix.rank };
    }
    return std::nullopt;
}

bool isBareAnswerTitle(QStringView folded)
{
    // Only the plain words: "九年级历史参考答案" is always a section's title.
    QStringView line = folded.trimmed();
    if (line.endsWith(u':'))
        line.chop(1);
    if ((line.startsWith(u'【') && line.endsWith(u'】'))
        || (line.startsWith(u'[') && line.endsWith(u']')))
        line = line.sliced(1, line.size() - 2);
    return kAnswerWords.contains(line.trimmed().toString());
}

qsizetype answerTitlePrefixLength(QStringView folded)
{
    const qsizetype start = skipBlanks(folded, 0);
    const qsizetype title = answerTitleLength(folded.sliced(start));
    return title > 0 ? start + title : 0;
}

std::optional<AnswerToken> answerTokenAt(QStringView folded)
{
    const qsizetype start = skipBlanks(folded, 0);
    for (const Word &word : kTruthWords) {
        if (!startsWithAt(folded, start, word.text))
            continue;
        const qsizetype end = start + word.text.size();
        if (isAsciiLetter(word.text[0]) && end < folded.size() && isAsciiLetter(folded[end]))
            continue;
        AnswerToken token;
        token.truth = word.value;
        if (word.text == u"F")
            token.letters = QStringLiteral("F");
        token.length = skipBlanks(folded, end);
        return token;
    }
    // Runs of letters separated by blanks, commas or "、": "BD", "B, D", or one lower-case
    // letter; a run that is a word ("Because", "Bad") ends the answer or is none.
    AnswerToken token;
    qsizetype at = start;
    qsizetype end = start;
    while (at < folded.size() && isAsciiLetter(folded[at])) {
        qsizetype runEnd = at;
        bool capitals = true;
        while (runEnd < folded.size() && isAsciiLetter(folded[runEnd])) {
            capitals = capitals && folded[runEnd] >= u'A' && folded[runEnd] <= u'H';
            ++runEnd;
        }
        const bool single
            = runEnd == at + 1 && folded[at].toUpper() >= u'A' && folded[at].toUpper() <= u'H';
        if (!capitals && !single)
            break;
        token.letters += folded.sliced(at, runEnd - at).toString().toUpper();
        end = runEnd;
        at = runEnd;
        while (at < folded.size()
            && (isBlank(folded[at]) || folded[at] == u',' || folded[at] == u'、'))
            ++at;
    }
    if (token.letters.isEmpty())
        return std::nullopt;
    token.length = skipBlanks(folded, end);
    return token;
}
