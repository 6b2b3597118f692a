#include "authoring/question_rows.h"

#include "authoring/picture_slots.h"
#include "data/database.h"

namespace {

const QVariant kNullText = QVariant(QMetaType::fromType<QString>());

// SQLite refuses LIKE patterns over 50,000 bytes; an exact "=" still finds such a long text.
constexpr qsizetype kSqliteLikePatternLimit = 50000;

// "column LIKE ? ESCAPE '\'" with its escaped value bound, or "=" where the engine could not
// take the pattern.
QString exactMatch(
    const QString &column, const QString &value, Dialect dialect, QVariantList &binds)
{
    const QString pattern = escapeLike(value);
    if (dialect == Dialect::Sqlite && pattern.toUtf8().size() > kSqliteLikePatternLimit) {
        binds << value;
        return column + QStringLiteral(" = ?");
    }
    binds << pattern;
    return likeExact(column);
}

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
        = exactMatch(QStringLiteral("QUESTION"), question.question, dialect, binds);
    const QString answerMatch
        = exactMatch(QStringLiteral("answer"), question.answer, dialect, binds);
    const QString into
        = QStringLiteral("INSERT INTO timu (%1) ").arg(columns.join(QStringLiteral(", ")));
    const QString guarded
        = QStringLiteral("SELECT %1 WHERE NOT EXISTS (SELECT 1 FROM timu WHERE %2 AND %3)")
              .arg(marks.join(QStringLiteral(", ")), questionMatch, answerMatch);

    // The duplicate check and the insert travel as one statement: one round trip, and no
    // other submit can slip the same question in between.
    switch (dialect) {
    case Dialect::PostgreSql:
    case Dialect::SqlServer: {
        const QString sql = dialect == Dialect::PostgreSql
            ? into + guarded + QStringLiteral(" RETURNING id")
            : into + QStringLiteral("OUTPUT INSERTED.id ") + guarded;
        const Result<std::optional<Row>> row = selectFirstRow(server, sql, binds);
        if (!row)
            return row.error();
        if (!row->has_value())
            return std::optional<qint64>();
        return std::optional<qint64>((*row)->integer(QStringLiteral("id")));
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
