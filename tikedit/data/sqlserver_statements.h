#pragma once

#include <QString>
#include <QStringList>

// Statements only SQL Server needs in this form, with the reasons in one place.

// "INSERT INTO table columns OUTPUT … INTO … rows" as one batch that then selects id and the
// keyColumns of every inserted row; run it with runReturningRows. columns is "(a, b) " or empty,
// rows "VALUES (…)", "SELECT …" or "DEFAULT VALUES". OUTPUT without INTO is refused on a table
// with an enabled trigger (error 334), and schemas older than us may have triggers on any table.
QString sqlServerInsertReturning(const QString &table, const QString &columns,
    const QStringList &keyColumns, const QString &rows);
