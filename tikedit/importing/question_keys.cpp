#include "importing/question_keys.h"

#include "data/database.h"
#include "data/query.h"

#include <QSet>

namespace {

// Three parameters a key; SQL Server takes 2,100 in one statement.
constexpr int kKeysPerStatement = 600;

// SQLite refuses LIKE patterns over 50,000 bytes: such texts are compared with "=".
constexpr qsizetype kSqliteLikePatternLimit = 50000;

// "WITH v(k, q, a) AS (VALUES …) SELECT k FROM v WHERE EXISTS (…)": the keys as a table, so
// one statement answers for all of them. SQL Server wants the VALUES inside a SELECT;
// PostgreSQL wants the parameters' types.
QString existingSql(Dialect dialect, qsizetype count, bool equal)
{
    const QString row = dialect == Dialect::PostgreSql
        ? QStringLiteral("(CAST(? AS integer), CAST(? AS text), CAST(? AS text))")
        : QStringLiteral("(?, ?, ?)");
    QStringList rows;
    rows.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        rows << row;
    const QString values = QStringLiteral("VALUES ") + rows.join(QStringLiteral(", "));
    const QString table = dialect == Dialect::SqlServer
        ? QStringLiteral("SELECT * FROM (%1) AS t(k, q, a)").arg(values)
        : values;
    const QString question = equal ? QStringLiteral("timu.QUESTION = v.q")
                                   : QStringLiteral("timu.QUESTION LIKE v.q ESCAPE '\\'");
    // A row stored without an answer (NULL) is the same question as one with an empty answer.
    return QStringLiteral("WITH v(k, q, a) AS (%1) SELECT k FROM v WHERE EXISTS (SELECT 1 FROM "
                          "timu WHERE %2 AND COALESCE(timu.answer, '') LIKE v.a ESCAPE '\\')")
        .arg(table, question);
}

Result<void> ask(Connection &db, const QList<QuestionKey> &keys, const QList<int> &indices,
    bool equal, QList<bool> &found)
{
    for (qsizetype start = 0; start < indices.size(); start += kKeysPerStatement) {
        const qsizetype end = qMin<qsizetype>(indices.size(), start + kKeysPerStatement);
        QVariantList binds;
        for (qsizetype i = start; i < end; ++i) {
            const QuestionKey &key = keys[indices[i]];
            binds << indices[i] << (equal ? key.question : escapeLike(key.question))
                  << escapeLike(key.answer);
        }
        const Result<QList<Row>> rows
            = selectRows(db, existingSql(db.dialect(), end - start, equal), binds);
        if (!rows)
            return rows.error();
        for (const Row &row : *rows) {
            const qint64 index = row.integer(QStringLiteral("k"), -1);
            if (index >= 0 && index < found.size())
                found[index] = true;
        }
    }
    return {};
}

} // namespace

Result<QList<bool>> existingQuestions(Connection &db, const QList<QuestionKey> &keys)
{
    QList<bool> found(keys.size(), false);
    QList<int> patterns;
    QList<int> long_;
    for (int i = 0; i < keys.size(); ++i) {
        const bool tooLong = db.dialect() == Dialect::Sqlite
            && escapeLike(keys[i].question).toUtf8().size() > kSqliteLikePatternLimit;
        (tooLong ? long_ : patterns) << i;
    }
    if (Result<void> asked = ask(db, keys, patterns, false, found); !asked)
        return asked.error();
    if (Result<void> asked = ask(db, keys, long_, true, found); !asked)
        return asked.error();
    return found;
}
