#pragma once

#include "data/result.h"

#include <QString>

class Connection;

// Whether alltype holds a bank of exactly that name, as "=" compares (not LIKE: 创建 and the
// import must agree on what exists), through the operand a legacy ntext column on SQL Server
// accepts.
Result<bool> bankExists(Connection &db, const QString &bank);
