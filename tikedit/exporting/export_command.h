#pragma once

#include <QStringList>
#include <QTextStream>

// `tikedit export (--local DB | --server TEMPLATE ADDRESS) --bank NAME
//  --format docx|docx-key|moodle-xml|gift --output FILE`
//
// arguments are the words after "export". The server's login fills {uid} and {pwd} of the
// template from QUELVO_SERVER_UID and QUELVO_SERVER_PWD, never from the command line, where
// other users of the machine could read it. Returns 0 when the file is written, 2 on a wrong
// argument or a failure (the reason goes to err).
int runExportCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

// `tikedit import-batches --local DB`: one JSON object per batch with questions left to take
// back, newest first (keys id, time, bank, user, file, server, questions).
int runImportBatchesCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
