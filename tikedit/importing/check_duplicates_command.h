#pragma once

#include <QStringList>
#include <QTextStream>

// `tikedit check-duplicates --local DB (--questions FILE.jsonl | PAPER)`
//
// arguments are the words that follow "check-duplicates" on the command line. Looks every
// question up among the questions of the local database DB (its near-duplicate index beside it,
// made or brought up to date first) and writes one JSON line per question, in input order:
// {"matches": [{"id": N, "mantype": "…", "kind": "duplicate|similar|answer-conflict",
// "score": S}, …]}, best first, at most five. The questions come from FILE.jsonl, one object a
// line with the keys of `tikedit import --dry-run` (type, timu, SA … SF, answer; blank lines are
// skipped), or from the paper PAPER read as the import reads it. Returns the exit status: 0 on
// success, 2 when DB, FILE or PAPER is missing or unreadable, a line is no such object, or an
// argument is wrong (the reason goes to `err`).
int runCheckDuplicatesCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
