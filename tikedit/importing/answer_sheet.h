#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// One answer of an answer sheet: the question number and the answer as written ("A", "BD",
// "√", "正确").
struct SheetEntry
{
    int number = 0;
    QString answer;
};

// The answers of a folded line that holds nothing but an answer sheet: "1-5 ABCDA",
// "1～5：ABCDA 6-10 BCDAB", "6-8 AB ACD BD", "1-5 √×√√×", "1.A 2.B 3.C". Fewer than
// minimumEntries answers, or anything else on the line, and it is no answer sheet.
std::optional<QList<SheetEntry>> answerSheetLine(QStringView folded, int minimumEntries);

// Two table rows (cells joined by tabs, folded) that hold an answer sheet: question numbers,
// optionally after a first cell "题号", above as many answers, optionally after "答案". A blank
// answer cell leaves its question out; under both headers one question is enough.
std::optional<QList<SheetEntry>> answerSheetRows(QStringView numbers, QStringView answers);
