#pragma once

#include "data/database.h"
#include "data/result.h"

#include <QString>

struct Settings;

// Opens one side of the synchronisation window at the address typed into its box, used as
// typed (host, comma, port). side names the box in messages ("左边", "右边"); an empty box or
// an unreachable server is an Error whose text says which.
Result<Connection> openSyncServer(
    const Settings &settings, const QString &address, const QString &side);
