#pragma once

#include <QStringList>
#include <QTextStream>

// `tikedit parse [--type 单选题|多选题|判断题|填空题|应用题] [--edit-window] [--boxes FILE]
//                [--encoding NAME] [FILE]`
//
// arguments are the words that follow "parse" on the command line. The pasted text comes from
// FILE or, without one, from the bytes of `in`; it and the boxes file are decoded by the rules of
// decodeTextFile (byte-order mark, else valid UTF-8, else the ANSI code page of tikedit.ini in
// the home folder) unless --encoding names one. The resulting boxes are written to `out` as one
// JSON object with the keys timu, answer, SA … SF. Returns the exit status: 0 on success, 2 when
// a file is missing, unreadable or not decodable text, the boxes file is not such a JSON object,
// or an argument is wrong (the reason goes to `err`).
int runParseCommand(
    const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
