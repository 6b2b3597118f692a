#pragma once

#include <QString>

// True when text holds a control character (C0 such as NUL, TAB, CR and LF, DEL, or C1).
bool hasControlCharacter(const QString &text);

// The text as one safe line for the log and the list command: "\" is doubled, TAB, CR and LF
// become \t, \r and \n, other control characters and the Unicode line and paragraph separators
// \xNN or \uNNNN, so a value can neither start a line of its own nor pass for a field separator.
QString escapeControls(const QString &text);
