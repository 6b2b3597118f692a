#pragma once

#include "data/database.h"
#include "data/result.h"

#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

// SQL text never holds a value: every value is a "?" bound in order from a QVariantList.
// Nulls: pass a typed null (QVariant(QMetaType::fromType<QString>()), a default-constructed
// QByteArray) so ODBC drivers know the column type; values read from a Row keep their type, so
// copying a row passes its nulls on unchanged. QByteArray("") is an empty, non-null value.

// One result row whose fields are found by name without regard to case (PostgreSQL folds
// unquoted names to lower case, the data model writes QUESTION, Qtype, ANSWER ...).
class Row
{
public:
    Row() = default;
    // A row from names and values in the same order.
    Row(QStringList names, QVariantList values);
    // A row from a record with values (QSqlQuery::record()).
    explicit Row(const QSqlRecord &record);

    // Number of fields.
    int count() const { return m_names.size(); }
    // Field names as the driver reports them.
    const QStringList &names() const { return m_names; }
    // Whether a field of that name exists (any case).
    bool contains(const QString &name) const { return indexOf(name) >= 0; }
    // Field position by name (any case), -1 when missing.
    int indexOf(const QString &name) const;
    // Field value by position.
    QVariant value(int index) const { return m_values.value(index); }
    // Field value by name (any case); an invalid QVariant when the field is missing.
    QVariant value(const QString &name) const;
    // True when the field is missing or SQL NULL.
    bool isNull(const QString &name) const;
    // Field as text; NULL reads as the empty text.
    QString text(const QString &name) const;
    // Field as integer; NULL or non-numeric reads as fallback.
    qint64 integer(const QString &name, qint64 fallback = 0) const;
    // Field as date-time; also parses the ISO text SQLite stores. Invalid when NULL.
    QDateTime dateTime(const QString &name) const;
    // Field as bytes; NULL gives a null QByteArray.
    QByteArray bytes(const QString &name) const;
    // Replaces the value of an existing field (any case) or appends a new field.
    void setValue(const QString &name, const QVariant &value);

private:
    QStringList m_names;
    QVariantList m_values;
};

// A NULL for a text column and for a binary (picture) column.
inline QVariant nullText()
{
    return QVariant(QMetaType::fromType<QString>());
}
inline QVariant nullBytes()
{
    return QVariant(QByteArray());
}
// value for a binary column: any NULL (SQLite hands back a null QString) becomes nullBytes(),
// anything else its bytes.
QVariant bytesValue(const QVariant &value);

// column as an operand that "=", "<>", IN, GROUP BY, ORDER BY and DISTINCT accept on every schema
// of the engine: CAST(column AS nvarchar(max)) on SQL Server, whose legacy ntext columns refuse
// them (402, 306), the column itself elsewhere. Give the same text in GROUP BY as in the select
// list ("SELECT " + textOperand(d, "mantype") + " AS mantype … GROUP BY " + textOperand(…)).
// Comparing with it keeps SQL Server from an index on the column: for key look-ups prefer
// likeExact().
QString textOperand(Dialect dialect, const QString &column);
// The same for binary columns: CAST(column AS varbinary(max)) on SQL Server (legacy image).
QString bytesOperand(Dialect dialect, const QString &column);

// A whole text matched exactly, whatever its length: "column LIKE ? ESCAPE '\'" with the escaped
// value appended to binds while the pattern fits the engine (8,000 bytes on SQL Server, 50,000
// on SQLite); past that on SQL Server "=" under a binary collation plus DATALENGTH (a plain "="
// ignores trailing spaces), on SQLite "=" (whose letter case then counts). Works on ntext.
QString exactTextMatch(
    Dialect dialect, const QString &column, const QString &value, QVariantList &binds);

// An integer that two date-times share exactly when both engines store them as the same value:
// milliseconds (what QODBC and SQLite keep), or SQL Server datetime's 1/300 s ticks when either
// engine is SQL Server. Compare stime read from two servers with it; an invalid time gives
// std::nullopt.
std::optional<qint64> storedTimeKey(
    const QDateTime &time, Dialect first, Dialect second = Dialect::Unknown);

// Escapes "\", "%", "_" and "[" with "\" so a LIKE pattern matches only the value itself.
QString escapeLike(const QString &value);

// "column LIKE ? ESCAPE '\'": bind escapeLike(value) to it for an exact key match in the
// database's own collation (works on SQL Server ntext columns too). Letter case follows the
// engine: SQLite ignores ASCII case (as Jet did), PostgreSQL respects it, SQL Server follows the
// column's collation. For keys (bank, type, user names); a whole question or answer may pass the
// engines' pattern limits: match it with exactTextMatch().
QString likeExact(const QString &column);

// Runs a statement that returns no rows; the result is the number of affected rows (-1 when
// the driver does not tell).
Result<int> execute(Connection &connection, const QString &sql, const QVariantList &binds = {});

// Every read below fetches within the connection's statement bound and reads every result of the
// statement to its end (a later error is reported), unless visit stops early.

// Reads every row (forward-only).
Result<QList<Row>> selectRows(
    Connection &connection, const QString &sql, const QVariantList &binds = {});

// Reads the first row, std::nullopt when nothing matched; the rest of the result is dropped.
Result<std::optional<Row>> selectFirstRow(
    Connection &connection, const QString &sql, const QVariantList &binds = {});

// The first field of the first row (counts, max); an invalid QVariant when nothing matched.
Result<QVariant> selectValue(
    Connection &connection, const QString &sql, const QVariantList &binds = {});

// Runs a statement (on SQL Server a batch that writes and then selects) and returns the rows of
// its last result set with columns, every result read to its end, so that an error after the
// rows (a trigger's) is reported.
Result<QList<Row>> runReturningRows(
    Connection &connection, const QString &sql, const QVariantList &binds = {});

// Streams rows (forward-only) to visit, which returns false to stop early. The result set is
// still active during visit: on FreeTDS (one active result per connection) visit must not run
// statements on the same connection.
Result<void> forEachRow(Connection &connection, const QString &sql, const QVariantList &binds,
    const std::function<bool(const Row &)> &visit);

// A column and the value written into it.
struct Field
{
    QString column;
    QVariant value;
};

// Inserts one row and returns its new id (RETURNING id / OUTPUT INSERTED.id /
// last_insert_rowid()), read on the same statement or session, never with lastInsertId().
Result<qint64> insertRow(Connection &connection, const QString &table, const QList<Field> &fields);

// "UPDATE table SET c1 = ?, ... WHERE where"; whereBinds follow the field values. Returns the
// number of affected rows.
Result<int> updateRows(Connection &connection, const QString &table, const QList<Field> &fields,
    const QString &where, const QVariantList &whereBinds = {});

// A transaction that rolls back unless committed. Move-only. One at a time on a connection:
// helpers that would open their own (insertRowBatches) check Connection::inTransaction().
class Transaction
{
public:
    // Starts a transaction on the connection, which must outlive it.
    static Result<Transaction> begin(Connection &connection);

    Transaction(Transaction &&other) noexcept;
    Transaction &operator=(Transaction &&) = delete;
    Transaction(const Transaction &) = delete;
    ~Transaction();

    // Commits; after a failure the transaction is rolled back.
    Result<void> commit();

private:
    explicit Transaction(Connection *connection)
        : m_connection(connection)
    { }
    Connection *m_connection = nullptr;
};
