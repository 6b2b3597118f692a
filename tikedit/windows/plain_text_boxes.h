#pragma once

#include <QString>

class QPlainTextEdit;

// The text of a multi-line box as the logic takes it: line breaks as CR LF.
QString boxText(const QPlainTextEdit *box);

// Shows a logic text (CR LF line breaks) in a multi-line box; an unchanged text is left alone,
// so the cursor and the undo history stay.
void setBoxText(QPlainTextEdit *box, const QString &text);
