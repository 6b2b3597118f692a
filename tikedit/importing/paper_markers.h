#pragma once

#include "data/question_type.h"

#include <QString>
#include <QStringView>

#include <optional>

// The recognisers work on a folded copy of a line: full-width ASCII forms (Ａ．（１）：) become
// their half-width letters and the ideographic space a blank, one character for one, so a
// position found in the folded copy is the same position in the line.
QString foldWidth(QStringView text);

// How a question number is written; sub-questions of an applied question are numbered in
// another style than the questions themselves.
enum class NumberStyle { Dotted, Bracketed, Worded }; // "1." "1、" | "(1)" "（1）" | "第1题"

struct QuestionNumber
{
    int number = 0;
    NumberStyle style = NumberStyle::Dotted;
    qsizetype length = 0; // of the number with its punctuation and the blanks after it
};

// The question number that opens the folded line (leading blanks allowed). "1.5" is a number
// in the text, not a question number.
std::optional<QuestionNumber> questionNumberAt(QStringView folded);

struct OptionMarker
{
    int letter = 0; // 0 for A, 1 for B …
    qsizetype position = 0; // where the marker starts
    qsizetype length = 0; // of the marker and the blanks after it
};

// The option marker starting the folded line (leading blanks allowed): "A." "A、" "A)" "A:"
// "(A)" "[A]" "【A】" with a capital letter.
std::optional<OptionMarker> optionMarkerAtStart(QStringView folded);

// The first marker of option letter from position from on: it must follow a blank (or, for the
// dotted, bracketed and colon forms, a Chinese character or punctuation), so that "Vitamin A."
// "GDP.A" and "连接A、B两点" hold no marker.
std::optional<OptionMarker> optionMarkerFrom(QStringView folded, int letter, qsizetype from);

enum class SegmentKind { Answer, Explanation };

struct SegmentMarker
{
    SegmentKind kind = SegmentKind::Answer;
    qsizetype position = 0;
    qsizetype length = 0; // of the marker, its colon and the blanks after it
};

// The first answer ("答案：" "【答案】" "参考答案：" …) or explanation ("解析：" "【解析】"
// "答案解析：" "【详解】" …) marker from position from on; skip says which kind to ignore.
std::optional<SegmentMarker> segmentMarkerFrom(
    QStringView folded, qsizetype from, std::optional<SegmentKind> skip = std::nullopt);

// What a heading line announces.
struct Heading
{
    enum Kind { Type, Choice, Other, Answers } kind = Other;
    QuestionType type = QuestionType::None; // for Type
    // How high the heading stands: 0 "第Ⅰ卷" "第一部分", 1 "一、", 2 "（一）" "第一节", 3 none.
    int rank = 3;
};

// The heading a folded line is, if any: "一、单项选择题（每题2分）" "（二）判断题" "第三部分
// 填空题" "多选题" "三、判断。" "二、多项选择题：本题共4小题，每小题6分……" set a type; "选择题"
// "第Ⅰ卷（选择题 共60分）" a choice of one or several letters; "四、阅读理解" "（一）政治"
// "第Ⅱ卷（非选择题）" a section whose questions' own options and answers decide their type;
// "参考答案" "答案与解析" "九年级历史参考答案" "化学参考答案及评分标准" open the answers.
std::optional<Heading> headingOf(QStringView folded);

// The length of a section prefix ("一、" "（二）" "第三部分" "Ⅱ."), with the blanks after it, that
// opens the folded line; 0 when none.
qsizetype sectionPrefixAt(QStringView folded);

// Whether the folded line is nothing but a bare answer-section title ("参考答案：", "【答案】"),
// which inside an unanswered question may also be the answer's own marker.
bool isBareAnswerTitle(QStringView folded);

// The length of an answer title ("答案：" "【参考答案】") that opens the folded line, 0 when none.
qsizetype answerTitlePrefixLength(QStringView folded);

// An answer as written: option letters, or a true/false word, at the start of the folded text.
struct AnswerToken
{
    QString letters; // "A", "BD" (in the order written, upper case); empty for a true/false word
    std::optional<bool> truth; // 对 √ 正确 T … true, 错 × 错误 F … false
    qsizetype length = 0; // of the token and the separators after it
};

// The answer token at the start of the folded text (blanks allowed): letters A–Z, possibly
// separated by blanks, commas or "、", not running on into a word ("Because" is no answer), or a
// true/false word.
std::optional<AnswerToken> answerTokenAt(QStringView folded);
