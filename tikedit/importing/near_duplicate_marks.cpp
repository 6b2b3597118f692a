#include "importing/near_duplicate_marks.h"

#include "authoring/question_preparation.h"
#include "data/settings.h"
#include "duplicates/duplicate_check.h"
#include "duplicates/duplicate_settings.h"
#include "duplicates/index_file.h"
#include "duplicates/match_texts.h"
#include "importing/import_databases.h"

bool isNearDuplicateWarning(const QString &code)
{
    return code == warning::kNearDuplicate || code == warning::kAnswerConflict;
}

void clearNearDuplicateWarnings(PaperQuestion &question)
{
    question.warnings.removeAll(warning::kNearDuplicate);
    question.warnings.removeAll(warning::kAnswerConflict);
    question.nearDuplicateOf.clear();
}

QuestionText questionText(const PaperQuestion &question)
{
    QuestionText text;
    text.type = question.type;
    text.timu = preparedQuestion(question.timu);
    for (int i = 0; i < 6; ++i)
        text.options[i] = storedOption(question.options[i]);
    text.answer = question.answer;
    return text;
}

QString markNearDuplicates(QList<PaperQuestion> &questions, const Settings &settings,
    const RunVariables &run, const QString &address, ServerSession *session)
{
    QStringList problems;
    if (!loadDuplicateSettings(settings.homeFolder, problems).checkOnImport)
        return {};
    QList<QuestionText> texts;
    for (const PaperQuestion &question : std::as_const(questions))
        texts << questionText(question);
    ImportDatabases databases;
    if (const std::optional<QString> failure
        = databases.open(settings, run, address, session, true))
        return QStringLiteral("没能查找相似的题：") + *failure;
    const QString indexFile = duplicateIndexFile(settings);
    const Result<QList<QList<DuplicateMatch>>> found = databases.hasServer()
        ? databases.onServer<QList<QList<DuplicateMatch>>>([&](Connection &server) {
              return findDuplicates(indexFile, { &databases.local(), &server, address }, texts);
          })
        : findDuplicates(indexFile, { &databases.local(), nullptr, {} }, texts);
    if (!found)
        return QStringLiteral("没能查找相似的题（%1）").arg(importErrorText(found.error()));
    for (qsizetype i = 0; i < questions.size(); ++i) {
        PaperQuestion &question = questions[i];
        clearNearDuplicateWarnings(question);
        const QList<DuplicateMatch> &matches = (*found)[i];
        if (matches.isEmpty() || matches.first().kind == MatchKind::Similar)
            continue;
        question.warnings << (matches.first().kind == MatchKind::Duplicate
                ? warning::kNearDuplicate
                : warning::kAnswerConflict);
        question.nearDuplicateOf = importNote(matches.first());
    }
    return {};
}
