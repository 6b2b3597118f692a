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

// The questions of a paper in document order. The lines are first made ready (paper_lines.h:
// Markdown and web marks off, page furniture, binding lines, score boxes, candidate lines and
// instructions marked as noise), then each is taken for what it is in its place: a section
// heading that sets the type of the questions under it (short or long, "一、单项选择题：本题共…",
// "三、判断。", "第一节 单项填空", sub-headings such as "（一）政治" keep their section's type);
// a question number ("1." "1、" "1．" even before a digit, "（1）" "第1题", removed from the text;
// sub-questions numbered in another style stay in their question); option markers at the start
// of a line and further ones on the same line (or ① ② ③ answered by their numbers); answers
// ("答案：" "【答案】" "参考答案："…, the bracket that ends the stem "（ B ）", the explanation's
// "故选：B"); explanations ("解析：" "【解析】" "【分析】" "【详解】"…); answer keys anywhere or in
// an answer section ("参考答案", "九年级历史参考答案", "答案与解析", "Key"): "1-5 ABCDA", "1.A
// 2.B", several numbered text answers on one line, tables of numbers over answers in bands
// (a blank cell leaves its question open), a key by section ("一、1．11 2．7 二、1．√"). Every
// key answer reaches its question by number: by number alone when the paper's numbers are all
// different, else part by part (a part's type finds its section, the others go in order), so a
// missing number never shifts the answers after it; a number without its question and a
// question the key leaves out are named in the question's notes. Questions are stored as the
// add-question window stores their type: 判断题 with the options "正确"/"错误" and the answer A
// (true) or B (false); 填空题 and 应用题 with the answer "任意" and the answer text in option A.
// Lines keep their own indentation (a program's blocks); a question that held a Word formula
// is warned about. Each question carries the warnings of checkQuestion and markDuplicates;
// whether it is on the server is for the caller to ask.
QList<PaperQuestion> readPaper(const PaperDocument &document, const ReadOptions &options = {});
