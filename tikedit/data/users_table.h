#pragma once

#include "data/query.h"

#include <QString>

#include <optional>

// "username LIKE ? ESCAPE '\'": the users row of one account; bind escapeLike(username), so a
// name matches only itself.
QString userMatch();

// The columns (a select list such as "userpass") of the account's users row, std::nullopt when
// the name is not there.
Result<std::optional<Row>> selectUser(
    Connection &connection, const QString &columns, const QString &username);
