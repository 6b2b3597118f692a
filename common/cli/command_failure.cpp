#include "cli/command_failure.h"

int failCommand(QTextStream &err, const QString &message)
{
    err << message << '\n';
    err.flush();
    return kCommandFailureStatus;
}
