#include "data/sqlserver_statements.h"

QString sqlServerInsertReturning(const QString &table, const QString &columns,
    const QStringList &keyColumns, const QString &rows)
{
    if (keyColumns.isEmpty())
        return QStringLiteral("DECLARE @quelvo_ids TABLE (id bigint); "
                              "INSERT INTO %1 %2OUTPUT INSERTED.id INTO @quelvo_ids (id) %3; "
                              "SELECT id FROM @quelvo_ids")
            .arg(table, columns, rows);
    QStringList outputs { QStringLiteral("INSERTED.id") };
    for (const QString &key : keyColumns)
        outputs << QStringLiteral("INSERTED.") + key;
    const QString keys = keyColumns.join(QStringLiteral(", "));
    // The copies of the key columns take their types from the table itself, legacy ntext too; a
    // temporary table left by a batch that failed half-way is dropped first.
    return QStringLiteral("IF OBJECT_ID('tempdb..#quelvo_ids') IS NOT NULL DROP TABLE #quelvo_ids; "
                          "SELECT TOP 0 CAST(id AS bigint) AS id, %4 INTO #quelvo_ids FROM %1; "
                          "INSERT INTO %1 %2OUTPUT %5 INTO #quelvo_ids (id, %4) %3; "
                          "SELECT id, %4 FROM #quelvo_ids; DROP TABLE #quelvo_ids")
        .arg(table, columns, rows, keys, outputs.join(QStringLiteral(", ")));
}
