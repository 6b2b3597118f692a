#include "database_rows.h"

bool addBanks(Connection &db, const QStringList &banks)
{
    for (const QString &bank : banks) {
        if (!insertRow(db, QStringLiteral("alltype"), { { QStringLiteral("mantype"), bank } }))
            return false;
    }
    return true;
}

bool addQuestions(Connection &db, const QList<QuestionRow> &questions)
{
    for (const QuestionRow &question : questions) {
        if (!insertRow(db, QStringLiteral("timu"),
                { { QStringLiteral("mantype"), question.bank },
                    { QStringLiteral("Qtype"), question.type },
                    { QStringLiteral("id2"), question.id2 } }))
            return false;
    }
    return true;
}

bool addUserRow(Connection &db, const QList<Field> &fields)
{
    QStringList columns;
    QVariantList values;
    for (const Field &field : fields) {
        columns << field.column;
        values << field.value;
    }
    // users has no id column, so insertRows rather than insertRow.
    return insertRows(db, QStringLiteral("users"), columns, { values }).ok();
}
