#include "sync/question_pages.h"

#include "data/row_batches.h"
#include "sync/match_key.h"

#include <QSet>

namespace {

// Texts of one lookup statement: SQL Server takes at most 2,100 parameters in one statement,
// PostgreSQL (through psqlODBC) and SQLite take a page's worth.
qsizetype lookupTexts(Dialect dialect)
{
    return dialect == Dialect::PostgreSql || dialect == Dialect::Sqlite ? kPageRows : 1000;
}

QString pageStatement(Dialect dialect, const QString &columns, bool after, int rows)
{
    const QString where = after ? QStringLiteral(" WHERE id < ?") : QString();
    switch (dialect) {
    case Dialect::SqlServer:
        return QStringLiteral("SELECT TOP (?) %1 FROM timu%2 ORDER BY id DESC").arg(columns, where);
    case Dialect::Access:
        // Jet takes no parameter for TOP; the number is ours, not a value from outside.
        return QStringLiteral("SELECT TOP %1 %2 FROM timu%3 ORDER BY id DESC")
            .arg(rows)
            .arg(columns, where);
    case Dialect::PostgreSql:
    case Dialect::Sqlite:
    case Dialect::Unknown:
        break;
    }
    return QStringLiteral("SELECT %1 FROM timu%2 ORDER BY id DESC LIMIT ?").arg(columns, where);
}

QString asciiLower(const QString &text)
{
    return matchKey(text, Dialect::Sqlite);
}

} // namespace

QuestionPages::QuestionPages(Connection &source, QString columns, int firstPageRows)
    : m_source(source)
    , m_columns(std::move(columns))
    , m_pageRows(qBound(1, firstPageRows, kPageRows))
{ }

Result<QList<Row>> QuestionPages::next()
{
    if (m_done)
        return QList<Row>();
    const Dialect dialect = m_source.dialect();
    QVariantList binds;
    if (dialect == Dialect::SqlServer)
        binds << m_pageRows;
    if (m_started)
        binds << m_lastId;
    if (dialect != Dialect::SqlServer && dialect != Dialect::Access)
        binds << m_pageRows;
    Result<QList<Row>> page
        = selectRows(m_source, pageStatement(dialect, m_columns, m_started, m_pageRows), binds);
    if (!page)
        return page;
    m_started = true;
    if (page->size() < m_pageRows)
        m_done = true;
    if (page->isEmpty())
        return page;
    m_lastId = page->last().integer(QStringLiteral("id"));

    // The next page as long as the budget allows for rows like these.
    qint64 bytes = 0;
    for (const Row &row : *page) {
        QVariantList values;
        for (int i = 0; i < row.count(); ++i)
            values << row.value(i);
        bytes += valueBytes(values);
    }
    const qint64 perRow = qMax<qint64>(1, bytes / page->size());
    m_pageRows = int(qBound(qint64(1), kPageBytes / perRow, qint64(kPageRows)));
    return page;
}

Result<QList<Row>> questionsWithTexts(
    Connection &target, const QString &columns, const QVariantList &texts)
{
    // SQLite's LIKE ignores ASCII case, its "=" does not: compare lowered texts there.
    const bool lowered = target.dialect() == Dialect::Sqlite;
    const QString column = lowered ? QStringLiteral("lower(QUESTION)")
                                   : textOperand(target.dialect(), QStringLiteral("QUESTION"));
    QVariantList distinct;
    QSet<QString> seen;
    bool withNull = false;
    for (const QVariant &text : texts) {
        if (text.isNull() || text.toString().isEmpty()) {
            withNull = true; // a NULL text matches an empty one
            continue;
        }
        const QString value = lowered ? asciiLower(text.toString()) : text.toString();
        if (!seen.contains(value)) {
            seen.insert(value);
            distinct << value;
        }
    }
    if (withNull)
        distinct << QString(QLatin1String(""));

    QList<Row> rows;
    const qsizetype perLookup = lookupTexts(target.dialect());
    for (qsizetype start = 0; start < distinct.size(); start += perLookup) {
        const QVariantList chunk = distinct.mid(start, perLookup);
        QStringList marks;
        for (qsizetype i = 0; i < chunk.size(); ++i)
            marks << QStringLiteral("?");
        QString sql = QStringLiteral("SELECT %1 FROM timu WHERE %2 IN (%3)")
                          .arg(columns, column, marks.join(QStringLiteral(", ")));
        if (withNull && start + perLookup >= distinct.size())
            sql += QStringLiteral(" OR QUESTION IS NULL");
        Result<QList<Row>> found = selectRows(target, sql + QStringLiteral(" ORDER BY id"), chunk);
        if (!found)
            return found;
        rows << *found;
    }
    if (distinct.size() > perLookup) {
        std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
            return a.integer(QStringLiteral("id")) < b.integer(QStringLiteral("id"));
        });
    }
    return rows;
}
