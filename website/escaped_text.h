#pragma once

#include <QString>

// True when text holds a control character (C0 such as NUL, TAB, CR and LF, DEL, or C1).
bool hasControlCharacter(const QString &text);

// The text as one safe line for the log and the list command: "\" is doubled, TAB, CR and LF
// become \t, \r and \n, other control characters and the Unicode line and paragraph separators
// \xNN or \uNNNN, so a value can neither start a line of its own nor pass for a field separator.
QString escapeControls(const QString &text);

// An account name as the log shows it: up to the first character no account name can hold (or
// its longest length), escaped, with "…" where it was cut. What follows such a character is
// not a name and may be anything a client put there, a password digest included.
QString nameForLog(const QString &name);
