#pragma once

#include "data/result.h"
#include "exporting/exported_question.h"

#include <QString>

// A file format of the export, written one question at a time.
class ExportWriter
{
public:
    virtual ~ExportWriter() = default;
    // Starts the file for path; nothing replaces a file there before finish().
    virtual Result<void> begin(const QString &path) = 0;
    virtual Result<void> add(const ExportedQuestion &question) = 0;
    // Completes the file at its path.
    virtual Result<void> finish() = 0;
    // Questions the format cannot hold, left out.
    virtual int skipped() const { return 0; }
};
