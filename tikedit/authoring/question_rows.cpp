#include "authoring/question_rows.h"

#include "authoring/picture_slots.h"
#include "data/database.h"
#include "data/sqlserver_statements.h"

namespace {

const QVariant kNullText = QVariant(QMetaType::fromType<QString>());

// PostgreSQL gives the parameters of a SELECT list no type of their own: each is cast to its
// column's type.
QString selectMark(const Field &field, Dialect dialect)
{
    if (dialect != Dialect::PostgreSql)
        return QStringLiteral("?");
    const QMetaType type = field.value.metaType();
    if (type == QMetaType::fromType<QByteArray>())
        return QStringLiteral("CAST(? AS bytea)");
    if (type == QMetaType::fromType<int>())
        return QStringLiteral("CAST(? AS integer)");
    return QStringLiteral("CAST(? AS text)");
}

} // namespace

QList<Field> questionFields(const StoredQuestion &question)
{
    QList<Field> fields = {
        { QStringLiteral("mantype"), question.mantype },
        { QStringLiteral("QUESTION"), question.question },
        { QStringLiteral("answer"), question.answer },
        { QStringLiteral("Qtype"), question.qtype ? QVariant(*question.qtype) : kNullText },
        { QStringLiteral("nandu"), question.nandu },
        { QStringLiteral("why0"), question.why0 },
    };
    static const char *const optionColumns[] = { "SA", "SB", "SC", "SD", "SE", "SF" };
    for (int i = 0; i < 6; ++i) {
        // A null QString would bind as NULL; an empty option is stored as empty text.
        const QString &option = question.options[i];
        fields << Field { QLatin1String(optionColumns[i]),
            option.isNull() ? QString(QLatin1String("")) : option };
    }
    fields << Field { QStringLiteral("adder"), question.adder };
    fields << Field { QStringLiteral("id2"), question.id2 };
    // An unset picture stays out of the statement: psqlODBC asks the server for the type of
    // every binary parameter first, a round trip of its own, even when the value is NULL.
    for (int i = 0; i < int(kPictureSlots.size()); ++i) {
        if (!question.pictures[i].isNull())
            fields << Field { QLatin1String(kPictureSlots[i].column), question.pictures[i] };
    }
    return fields;
}

Result<std::optional<qint64>> insertUnlessDuplicate(
    Connection &server, const StoredQuestion &question)
{
    const Dialect dialect = server.dialect();
    const QList<Field> fields = questionFields(question);
    QStringList columns;
    QStringList marks;
    QVariantList binds;
    for (const Field &field : fields) {
        columns << field.column;
        marks << selectMark(field, dialect);
        binds << field.value;
    }
    const QString questionMatch
        = exactTextMatch(dialect, QStringLiteral("QUESTION"), question.question, binds);
    const QString answerMatch
        = exactTextMatch(dialect, QStringLiteral("answer"), question.answer, binds);
    const QString columnList
        = QLatin1Char('(') + columns.join(QStringLiteral(", ")) + QStringLiteral(") ");
    const QString into = QStringLiteral("INSERT INTO timu ") + columnList;
    // Under READ COMMITTED two submits of one question could both find no twin and both insert:
    // on SQL Server the check takes update and range locks held to the end of the statement, so
    // the second waits for the first and then sees its row.
    const QString lockHint
        = dialect == Dialect::SqlServer ? QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)") : QString();
    const QString guarded
        = QStringLiteral("SELECT %1 WHERE NOT EXISTS (SELECT 1 FROM timu%2 WHERE %3 AND %4)")
              .arg(marks.join(QStringLiteral(", ")), lockHint, questionMatch, answerMatch);

    // The duplicate check and the insert travel as one statement: one round trip, and no
    // other submit can slip the same question in between.
    switch (dialect) {
    case Dialect::PostgreSql:
    case Dialect::SqlServer: {
        const QString sql = dialect == Dialect::PostgreSql
            ? into + guarded + QStringLiteral(" RETURNING id")
            : sqlServerInsertReturning(QStringLiteral("timu"), columnList, {}, guarded);
        const Result<QList<Row>> rows = runReturningRows(server, sql, binds);
        if (!rows)
            return rows.error();
        if (rows->isEmpty())
            return std::optional<qint64>();
        return std::optional<qint64>(rows->first().integer(QStringLiteral("id")));
    }
    case Dialect::Sqlite: {
        const Result<int> inserted = execute(server, into + guarded, binds);
        if (!inserted)
            return inserted.error();
        const Result<std::optional<Row>> row = selectFirstRow(
            server, QStringLiteral("SELECT changes() AS n, last_insert_rowid() AS id"));
        if (!row)
            return row.error();
        if (!row->has_value() || (*row)->integer(QStringLiteral("n")) == 0)
            return std::optional<qint64>();
        return std::optional<qint64>((*row)->integer(QStringLiteral("id")));
    }
    case Dialect::Access:
    case Dialect::Unknown:
        break;
    }
    return Error { kErrorUnknown,
        QStringLiteral("这种数据库不能作为服务器：无法在一条语句里查重并写入") };
}

Result<qint64> insertLocalQuestion(
    Connection &local, const StoredQuestion &question, std::optional<qint64> serverId)
{
    QList<Field> fields = questionFields(question);
    fields << Field { QStringLiteral("sid"),
        serverId ? QVariant(QString::number(*serverId)) : kNullText };
    return insertRow(local, QStringLiteral("timu"), fields);
}

Result<void> deleteQuestion(Connection &db, qint64 id)
{
    const Result<int> deleted
        = execute(db, QStringLiteral("DELETE FROM timu WHERE id = ?"), { id });
    if (!deleted)
        return deleted.error();
    if (deleted.value() == 0)
        return Error { kErrorUnknown, QStringLiteral("没有找到编号为 %1 的题目").arg(id) };
    return {};
}
