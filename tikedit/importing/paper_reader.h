#pragma once

#include "importing/paper_question.h"

#include <QList>
#include <QString>

// The type of the questions that stand under no heading; empty: each question's own options and
// answer decide ("单选题" or "多选题" with options by the number of answer letters, "判断题" for a
// true/false answer, "填空题" for a stem with a blank, "应用题" otherwise).
struct ReadOptions
{
    QuestionType type = QuestionType::None;
};

// The questions of a paper in document order. Recognised: section headings that set the type of
// the questions under them; question numbers ("1." "1、" "（1）" "第1题", removed from the text;
// sub-questions numbered in another style stay in their question); option markers at the start
// of a line and further ones on the same line; answers ("答案：" "【答案】" "参考答案："…, the
// bracket that ends the stem "（ B ）", answer sheets anywhere: "1-5 ABCDA", "1.A 2.B", a table
// of numbers over letters, an answer section "参考答案" with one numbered answer and explanation
// after the other); explanations ("解析：" "【解析】" "答案解析：" "【详解】"). Questions are
// stored as the add-question window stores their type: 判断题 with the options "正确"/"错误" and
// the answer A (true) or B (false); 填空题 and 应用题 with the answer "任意" and the answer text in
// option A. Each question carries the warnings of checkQuestion and markDuplicates; whether it
// is on the server is for the caller to ask.
QList<PaperQuestion> readPaper(const PaperDocument &document, const ReadOptions &options = {});
