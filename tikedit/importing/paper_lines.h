#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A paper's lines made ready for reading, one for one with the lines as read: what a copy from a
// web page or a Markdown file adds is taken off ("## ", "**…**", a table's "|" become the tabs
// of a Word table row, its "|---|" rule is noise), and the lines that are no part of any
// question are marked as noise: page furniture ("第1页 共4页", "化学试卷 第2页（共6页）",
// "- 3 -"), the binding line ("……装……订……线……", "密封线内不要答题"), score boxes ("评卷人 得分",
// "题号 一 二 总分"), the lines for the candidate's name and number ("姓名：____ 考号：____")
// and the numbered items of the instructions ("注意事项：" "1．答卷前，考生务必……").
// Pictures' places (U+FFFC) stay where they are, as many as before.
struct PaperLines
{
    QStringList lines;
    QList<bool> noise;
};

PaperLines normalisedLines(const QStringList &lines);
