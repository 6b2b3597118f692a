#pragma once

#include <QStringList>
#include <QTextStream>

// `tikedit import --dry-run [--type 单选题|多选题|判断题|填空题|应用题] FILE`
//
// arguments are the words that follow "import" on the command line. Reads the paper FILE (.docx
// or text) and writes one JSON object per recognised question and line to `out`, with the keys
// type, timu, SA … SF, answer, why0, pictures (a count), lines ([first, last] source line),
// warnings (a list of codes) and notes (what the warnings are about, in words); no database is
// touched. --type gives the type of the questions
// under no heading. Returns the exit status: 0 on success, 2 when the file is missing,
// unreadable or undecodable or an argument is wrong (the reason goes to `err`).
int runImportCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
