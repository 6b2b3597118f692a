#pragma once

#include "data/database.h"
#include "data/query.h"
#include "data/result.h"

#include <QList>
#include <QString>
#include <QVariantList>

// Rows of one page at most; a page of pictures is cut shorter by kPageBytes. Each page costs
// a read, a lookup and a write, a round trip each.
inline constexpr int kPageRows = 1000;
// What one page may bring into memory, roughly: the driver reads a whole result before its
// first row, so the page, not the table, decides the memory a pass needs.
inline constexpr qint64 kPageBytes = 16 * 1024 * 1024;

// The questions of a server newest first, page by page ("WHERE id < ? ORDER BY id DESC" with a
// limit), each page read to its end before the next statement.
class QuestionPages
{
public:
    // columns: the select list, "*" for whole rows. firstPageRows: the rows of the first page,
    // before the rows read tell how many fit into a page.
    QuestionPages(Connection &source, QString columns, int firstPageRows);

    // The next page, empty once every row was read.
    Result<QList<Row>> next();

private:
    Connection &m_source;
    QString m_columns;
    qint64 m_lastId = 0;
    bool m_started = false;
    bool m_done = false;
    int m_pageRows;
};

// The rows of table timu on target whose QUESTION matches one of the texts as the question
// lookups match it (see matchKey), in id order; columns is the select list. An equality test
// rather than LIKE, so a text longer than any LIKE pattern still matches itself.
Result<QList<Row>> questionsWithTexts(
    Connection &target, const QString &columns, const QVariantList &texts);
