#pragma once

#include "data/result.h"

#include <QString>

// The message of a failed database step: what failed, in the user's words ("连接【服务器】"),
// then the error number and the driver's own text as the detail, on a line of its own.
QString failureMessage(const QString &what, const Error &error);
