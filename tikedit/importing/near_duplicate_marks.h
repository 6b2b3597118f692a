#pragma once

#include "duplicates/question_text.h"
#include "importing/paper_question.h"

#include <QList>
#include <QString>

class ServerSession;
struct RunVariables;
struct Settings;

namespace warning {
// Another question of the bank's databases is this one re-typed; the row starts unticked.
inline const QString kNearDuplicate = QStringLiteral("near-duplicate");
// Another question has this stem and these options but another answer.
inline const QString kAnswerConflict = QStringLiteral("answer-conflict");
} // namespace warning

// Whether the code is one of the two above, whose text is the question's nearDuplicateOf.
bool isNearDuplicateWarning(const QString &code);

// Takes both warnings and the named question off.
void clearNearDuplicateWarnings(PaperQuestion &question);

// The paper question as the near-duplicate check reads it: the text prepared as it would be
// stored, the options without line breaks.
QuestionText questionText(const PaperQuestion &question);

// Looks every question up among the questions of the local database and of the server at
// address (the local database alone in a local-only session) and sets or clears the
// near-duplicate and answer-conflict warnings, with nearDuplicateOf naming the other question.
// Nothing is looked up when check_on_import of tikedit.ini is off. Empty when the check was made
// (or is off); otherwise the sentence for the preview's summary.
QString markNearDuplicates(QList<PaperQuestion> &questions, const Settings &settings,
    const RunVariables &run, const QString &address, ServerSession *session);
