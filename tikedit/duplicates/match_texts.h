#pragma once

#include "duplicates/duplicate_index.h"

#include <QString>

// What the windows say about a question found for another one.

// "题库【物理】序号 12 的题“水在标准大气压下的沸点是多少摄…”": the bank, the number and the start
// of the question.
QString otherQuestionName(const DuplicateMatch &match);

// The Yes/No question of 提交 before a duplicate or an answer conflict is stored: what was found
// and that 是 stores the question all the same.
QString submitQuestionText(const DuplicateMatch &match);
inline const QString kSubmitQuestionTitle = QStringLiteral("可能是重复的题");

// The line under the question for a similar one.
QString similarLine(const DuplicateMatch &match);

// The note of the import preview: "与题库【…】序号 N 的题“…”重复" or "…题目相同而答案不同".
QString importNote(const DuplicateMatch &match);
