#pragma once

#include <QString>

// Whole lines on standard output and the site's log (standard error), each written at once,
// so lines from several threads never mix.
void printOut(const QString &line);
void printErr(const QString &line);

// One log line for a request: the page and what became of it. The caller escapes what came
// from the request (escapeControls); the line is masked for secrets (a driver's error text may
// quote the connection string).
void logRequest(const QString &page, const QString &outcome);
