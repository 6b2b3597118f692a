#pragma once

#include "sync/sync_control.h"
#include "sync/website_reply.h"

#include <QString>
#include <QStringList>

#include <functional>

class Connection;

// Banks in one upload request.
inline constexpr int kBanksPerUpload = 20;
// The longest path and query of one upload: common web servers take request lines of 8 KB
// (Apache, nginx); a request of 20 banks with long names is sent in parts within it.
inline constexpr qsizetype kMaxRequestBytes = 8000;

// Path and query of one upload of a payload ("|bank,n,n,n,n,n" groups) with the keyid that
// tells the website the request comes from Tikedit.
QString statisticsRequest(const QString &payload, const QString &keyidValue);

// Command9: counts every bank of the left server by question type (one grouped query) and sends
// the counts in requests of 20 banks through fetch (path and query in, reply out), each with a
// keyid made from keyidConstant at the moment it leaves. A request longer than kMaxRequestBytes
// goes in parts, and one the website refuses as too long is sent again in halves; a request
// without a reply or with an error status is counted as not received in the final message. Banks
// without a name are left out; a name holding "|" or "," would split its group on the website, so
// it is left out and named in the log. The report is the log for Text2.
PassOutcome uploadStatistics(Connection &left,
    const std::function<WebsiteReply(const QString &pathAndQuery)> &fetch,
    const QString &keyidConstant, const SyncControl &control);
