#include "data/bank_rows.h"

#include "data/database.h"
#include "data/query.h"

Result<bool> bankExists(Connection &db, const QString &bank)
{
    const Result<std::optional<Row>> row = selectFirstRow(db,
        QStringLiteral("SELECT id FROM alltype WHERE %1 = ?")
            .arg(textOperand(db.dialect(), QStringLiteral("mantype"))),
        { bank });
    if (!row)
        return row.error();
    return row->has_value();
}
