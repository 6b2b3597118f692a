#pragma once

#include "data/database.h"
#include "data/result.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct SiteConfig;

// The site's server database from its template and address. createSqliteFile makes a new
// SQLite file (and its folder); otherwise a missing file is a connection failure.
Result<Connection> openSiteDatabase(const SiteConfig &config, bool createSqliteFile = false);

// users.userpass of the account, std::nullopt when the account is not registered.
Result<std::optional<QString>> storedDigest(Connection &connection, const QString &username);

// Adds an account with its password digest and stime = now. An account of that name already
// registered is an error.
Result<void> addUser(
    Connection &connection, const QString &username, const QString &digest, const QDateTime &now);
