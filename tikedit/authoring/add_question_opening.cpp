#include "authoring/add_question_opening.h"

#include "signin/name_rules.h"
#include "signin/run_variables.h"

AddQuestionOpening addQuestionOpening(const RunVariables &run, const QTime &now)
{
    AddQuestionOpening opening;
    opening.variables.download = run.ser1;
    opening.variables.why0save = QStringLiteral("【案例分析题】");
    opening.variables.senum = now.second();
    opening.serverBoxText = serverDisplayText(opening.variables.download, run.servers);
    opening.adder = run.username;
    // A local-only session never touches a server, so the indicator keeps saying so.
    opening.databaseIndicator = run.localOnly
        ? QStringLiteral("当前数据库：【本地数据库】")
        : QStringLiteral("当前数据库：→【服务器】+【本地数据库】");
    opening.administrator = isAdministrator(run.username, run.adminlist);
    opening.banks.fromServer = run.online1 != 0 && !run.localOnly;
    opening.banks.address = opening.variables.download;
    return opening;
}
