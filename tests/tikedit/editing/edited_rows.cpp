#include "edited_rows.h"

#include "data/database.h"

qint64 addQuestionRow(Connection &db, const QList<Field> &fields)
{
    const Result<qint64> id = insertRow(db, QStringLiteral("timu"), fields);
    return id ? *id : -1;
}

Row questionRow(Connection &db, qint64 id)
{
    const Result<std::optional<Row>> row
        = selectFirstRow(db, QStringLiteral("SELECT * FROM timu WHERE id = ?"), { id });
    return row && row->has_value() ? **row : Row();
}
