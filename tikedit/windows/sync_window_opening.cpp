#include "sync_window_opening.h"

#include "form19.h"
#include "interaction/interaction.h"
#include "signin/name_rules.h"
#include "signin/run_variables.h"

void openSyncWindow(QWidget *parent, const Settings &settings, const RunVariables &run,
    Interaction &refusal, Interaction *windowDialogs)
{
    if (!isAdministrator(run.username, run.adminlist)) {
        refusal.inform(QStringLiteral("权限不够"));
        return;
    }
    Form19 window(settings, run, windowDialogs, parent);
    window.exec();
}
