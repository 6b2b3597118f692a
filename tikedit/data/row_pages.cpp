#include "data/row_pages.h"

BoundStatement firstRows(Dialect dialect, const QString &columns, const QString &fromWhere,
    const QVariantList &whereBinds, const QString &orderBy, int rows)
{
    switch (dialect) {
    case Dialect::SqlServer:
        return { QStringLiteral("SELECT TOP (?) %1 FROM %2 ORDER BY %3")
                     .arg(columns, fromWhere, orderBy),
            QVariantList { rows } + whereBinds };
    case Dialect::Access:
        // Jet takes no parameter for TOP; the number is ours, not a value from outside.
        return { QStringLiteral("SELECT TOP %1 %2 FROM %3 ORDER BY %4")
                     .arg(rows)
                     .arg(columns, fromWhere, orderBy),
            whereBinds };
    case Dialect::PostgreSql:
    case Dialect::Sqlite:
    case Dialect::Unknown:
        break;
    }
    return {
        QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT ?").arg(columns, fromWhere, orderBy),
        whereBinds + QVariantList { rows }
    };
}
