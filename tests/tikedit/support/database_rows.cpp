#include "database_rows.h"

#include "data/row_batches.h"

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
    // users has no id column, so insertRowBatches rather than insertRow.
    return insertRowBatches(db, QStringLiteral("users"), columns, { values }).ok();
}

QList<Row> questionsInIdOrder(Connection &db)
{
    const Result<QList<Row>> rows
        = selectRows(db, QStringLiteral("SELECT * FROM timu ORDER BY id"));
    return rows ? *rows : QList<Row>();
}
