#include "importing/server_check.h"

#include "importing/import_databases.h"
#include "importing/import_preview.h"
#include "importing/question_keys.h"

Result<void> markOnServer(Connection &db, QList<PaperQuestion> &questions)
{
    QList<QuestionKey> keys;
    for (const PaperQuestion &question : std::as_const(questions))
        keys << questionKey(question);
    const Result<QList<bool>> found = existingQuestions(db, keys);
    if (!found)
        return found.error();
    for (int i = 0; i < questions.size(); ++i) {
        questions[i].warnings.removeAll(warning::kOnServer);
        if ((*found)[i])
            questions[i].warnings << warning::kOnServer;
    }
    return {};
}

QString checkOnServer(QList<PaperQuestion> &questions, const Settings &settings,
    const RunVariables &run, const QString &address, ServerSession *session)
{
    const QString later = QStringLiteral("，导入时还会再查。");
    ImportDatabases databases;
    if (const std::optional<QString> failure
        = databases.open(settings, run, address, session, false))
        return QStringLiteral("没能查重：") + *failure + later;
    if (const Result<void> marked
        = databases.onChecked<void>([&](Connection &db) { return markOnServer(db, questions); });
        !marked)
        return QStringLiteral("没能向【%1】查重（%2）")
                   .arg(databases.checkedName(), importErrorText(marked.error()))
            + later;
    return {};
}
