#pragma once

#include "data/result.h"
#include "query_values.h"

#include <QDateTime>
#include <QMutex>
#include <QString>

#include <functional>

struct SiteConfig;

// One request the site took note of: a bank notice or a statistics upload.
struct Record
{
    QDateTime time;
    QString kind; // "addmantype" or "save2alltypeq12345"
    QueryValues values; // decoded, in the order sent; password digests and keyids are not kept
    QString check; // verdictName of the account check, empty when none is made
};

// The record file: one JSON line per record, with a size cap. Before a line would take the file
// past maxBytes the file is rotated (file.1 is the newest old file, file.KEEP the oldest; the
// one beyond is dropped). Appending is safe from several threads of one process.
class RecordFile
{
public:
    RecordFile(const QString &path, qint64 maxBytes, int keep);
    Q_DISABLE_COPY(RecordFile)

    // Appends the record (the file is created when missing). A write that fails leaves the
    // file as it was, so no half line remains.
    Result<void> append(const Record &record);

    // Hands every record of the rotated files and the file to take, oldest first, one at a
    // time (the files may hold hundreds of megabytes); missing files hold none. Lines that do
    // not parse are skipped.
    Result<void> visit(const std::function<void(const Record &)> &take) const;

private:
    Result<void> rotate();
    QString rotatedPath(int generation) const;

    QString m_path;
    qint64 m_maxBytes;
    int m_keep;
    QMutex m_mutex;
};

// The record file the settings name, with their cap and number of rotated files.
RecordFile recordFileOf(const SiteConfig &config);

// One line for the list command: time, kind, key=value pairs and the check, TAB-separated;
// keys and values with control characters escaped, so each record stays one line of fields.
QString formatRecord(const Record &record);
