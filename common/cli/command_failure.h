#pragma once

#include <QString>
#include <QTextStream>

// The exit status of a command line given wrong input, or whose work failed.
inline constexpr int kCommandFailureStatus = 2;

// Writes message and a line break to err (flushed, so it comes before anything the caller's
// caller prints) and returns kCommandFailureStatus.
int failCommand(QTextStream &err, const QString &message);
