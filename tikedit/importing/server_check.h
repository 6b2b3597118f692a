#pragma once

#include "data/result.h"
#include "importing/paper_question.h"

#include <QList>
#include <QString>

class Connection;
class ServerSession;
struct RunVariables;
struct Settings;

// Asks db once for the whole paper and sets or clears the on-server warning of each question.
Result<void> markOnServer(Connection &db, QList<PaperQuestion> &questions);

// Marks the questions that the server at address holds already (in a local-only session: the
// local database), through the kept session when there is one. Empty when the check was made;
// otherwise the sentence for the preview's summary: what failed, and that the import checks
// again.
QString checkOnServer(QList<PaperQuestion> &questions, const Settings &settings,
    const RunVariables &run, const QString &address, ServerSession *session);
