#pragma once

#include <QString>
#include <QStringList>

struct SiteConfig;

// The command-line jobs of quelvo-site besides serving. Each prints what it did (or what
// failed and what to do) and returns the process exit code.
int runServe(const SiteConfig &config);
int runInitDb(const SiteConfig &config);
int runAddUser(const SiteConfig &config, const QString &username, const QString &password);
int runDigest(const QString &text);
int runKeyid(const SiteConfig &config);
// kind: "notices", "uploads" or empty for both.
int runList(const SiteConfig &config, const QString &kind);
