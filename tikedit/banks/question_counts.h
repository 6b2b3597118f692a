#pragma once

#include "banks/maintenance_scope.h"
#include "data/result.h"

#include <QString>

#include <functional>

class Connection;
class Interaction;

// The questions of a bank (every type) in one database, by count(*) with the bank matched
// exactly; no row is fetched.
Result<qint64> countQuestionRows(Connection &db, const QString &bank);

// Label32 "题目统计↓" of Form11. Counts the local questions into the caption, asks
// "是否检查[服务器]题目数量?" and on Yes opens the server (only then, so an unreachable server
// still leaves the local count) and appends its count; then calls beforeResult (the window
// colours Label32 blue) and shows the caption as the message. A failure on either side is
// named in the caption and its details in the same message. Without a server in the scope
// (local-only session) the question is not asked. The scope's bank is not checked: an empty
// box counts the questions with an empty bank name. The window disables Label32 and colours it
// light blue before the call, and enables it after the call on every path.
MaintenanceEnd countQuestions(const MaintenanceScope &scope, Interaction &interaction,
    const std::function<void()> &beforeResult = {});
