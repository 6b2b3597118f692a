#pragma once

#include "authoring/pasted_question_parser.h"

#include <QString>

#include <array>
#include <optional>

class Interaction;

// The text boxes of a question window that the editing aids and the submit work on. Line breaks
// are CR LF, as in QuestionBoxes.
struct EditableBoxes
{
    QString timu;
    QString answer;
    std::array<QString, 6> options; // SA … SF
    QString nandu;
    QString why0;

    bool operator==(const EditableBoxes &) const = default;
};

// The explanation box's text when a window opens and after "[重置]" and a type tick.
inline const QString kExplanationPlaceholder = QStringLiteral("--\r\n");
inline const QString kExplanationReset = QStringLiteral("--");
inline const QString kNormalDifficulty = QStringLiteral("普通");
inline const QString kHardDifficulty = QStringLiteral("困难");
inline const QString kAnyAnswer = QStringLiteral("任意");

// Label6 … Label16 (option 0 … 5): option A always starts a new answer; another option's letter
// is appended for 多选题 and replaces the answer otherwise. The label turns red.
QString answerAfterOptionClick(int option, const QString &answer, bool multipleChoice);

// Label18 "答案(all)": the letters from A up to the last non-empty option; the answer as it was
// when every option is empty.
QString answerUpToLastOption(const std::array<QString, 6> &options, const QString &answer);

// answer double-click: "任意" for 填空题, nothing otherwise.
std::optional<QString> answerOnDoubleClick(QuestionType ticked);

// Label19, nandu double-click: 普通 ⇄ 困难 (anything else becomes 普通).
QString toggledDifficulty(const QString &nandu);

// Label4 "题目：(Save+)": a filled question box is stored as the template, an empty one receives
// it.
void questionTemplate(QString &timu, QString &timu0save);

// Label20 "参考条款：(Save)": the explanation template, when there is one, fills why0.
void recallExplanation(QString &why0, const QString &why0save);

// Label21 "[重置]": empties question, answer and options, why0 "--", nandu 普通; 判断题 gets
// "正确" and "错误" back in options A and B.
void resetBoxes(EditableBoxes &boxes, QuestionType ticked);

// The message when "（）" finds no selection.
inline const QString kBlankNeedsSelection
    = QStringLiteral("请先选中题目中要变括号的文字再点，使文字变括号");

// Label22 "（）": every occurrence of the selected text in the question becomes "（）". The
// selection is taken as a QPlainTextEdit gives it (line breaks as U+2029). For 填空题 and 应用题
// an empty option A first receives the question as it was. False (nothing changed) for an empty
// selection.
bool makeBlank(EditableBoxes &boxes, const QString &selection, QuestionType ticked);

// Label23 "“如图A”": options A–D become "如图A" … "如图D". The add-question window asks first;
// the edit window fills at once. True when filled.
bool fillPictureOptions(
    std::array<QString, 6> &options, Interaction &interaction, PasteWindow window);

// Label29 "C-D“无”": after a Yes, options C and D become "无". True when filled.
bool fillNoneOptions(std::array<QString, 6> &options, Interaction &interaction);

// Label30 "A-D重置": options A–D empty.
void clearOptionsAToD(std::array<QString, 6> &options);

// Label34 "[去空格]": every ASCII blank goes; full-width blanks stay.
QString withoutBlanks(const QString &timu);

// SA … SF double-click: the clipboard text with every "?" as one blank; nothing when the
// clipboard holds no text.
std::optional<QString> optionFromClipboard(const QString &clipboardText);

// why0 double-click: the clipboard text as it is; nothing when the clipboard holds no text.
std::optional<QString> explanationFromClipboard(const QString &clipboardText);
