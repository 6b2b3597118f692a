#pragma once

#include "data/result.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

class Connection;

enum class ExportFormat {
    Docx, // 校对稿: the answer and explanation under each question
    DocxWithKey, // 试卷 + 答案: the answer key at the end
    MoodleXml,
    Gift, // text-only questions
};

// The formats in the order a window lists them.
inline constexpr ExportFormat kExportFormats[] = { ExportFormat::Docx, ExportFormat::DocxWithKey,
    ExportFormat::MoodleXml, ExportFormat::Gift };

// "docx", "docx-key", "moodle-xml", "gift" as the command line names them.
std::optional<ExportFormat> exportFormatNamed(QStringView name);
// The name a window shows, and the suffix and filter of its file.
QString exportFormatText(ExportFormat format);
QString exportFormatSuffix(ExportFormat format);

struct ExportOutcome
{
    int written = 0;
    int skipped = 0; // questions the format cannot hold (GIFT: those with pictures)
    int otherTypes = 0; // questions of no known type, left out
    bool cancelled = false; // progress said stop: no file was written
};

// Called with the questions read so far and their number; false stops the export.
using ExportProgress = std::function<bool(int done, int total)>;

// Exports the bank, or only the questions with the given ids when there are any, from db into
// the file at output. The bank is read a page at a time, so memory holds a page, never the bank.
Result<ExportOutcome> exportQuestions(Connection &db, const QString &bank, const QList<qint64> &ids,
    ExportFormat format, const QString &output, const ExportProgress &progress = {});

// What the export did, for a message or the command line.
QString exportOutcomeText(const ExportOutcome &outcome, const QString &bank, const QString &output);
