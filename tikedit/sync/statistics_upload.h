#pragma once

#include "sync/sync_control.h"

#include <QString>
#include <QStringList>

#include <functional>

class Connection;

// Banks in one upload request.
inline constexpr int kBanksPerUpload = 20;

// Path and query of one upload of a payload ("|bank,n,n,n,n,n" groups) with the keyid that
// tells the website the request comes from Tikedit.
QString statisticsRequest(const QString &payload, const QString &keyidValue);

// Command9: counts every bank of the left server by question type (one grouped query) and sends
// the counts in requests of 20 banks through fetch (path and query in, reply out, "" when none
// came), each with a keyid made from keyidConstant at the moment it leaves. Banks without a name
// are left out; a name holding "|" or "," would split its group on the website, so it is left out
// and named in the log. The report is the log for Text2.
PassOutcome uploadStatistics(Connection &left,
    const std::function<QString(const QString &pathAndQuery)> &fetch, const QString &keyidConstant,
    const SyncControl &control);
