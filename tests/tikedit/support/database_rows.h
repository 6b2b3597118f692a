#pragma once

#include "data/query.h"

#include <QList>
#include <QString>
#include <QStringList>

class Connection;

// The rows tests put into a fresh local or server database. Each helper is true when every row
// went in, so a test can QVERIFY its fixture.

// One alltype row per bank, in the order given (later banks get higher ids).
[[nodiscard]] bool addBanks(Connection &db, const QStringList &banks);

// A timu row with just what the sequence-number lookup reads.
struct QuestionRow
{
    QString bank; // mantype
    QString type; // Qtype
    int id2 = 0;
};
[[nodiscard]] bool addQuestions(Connection &db, const QList<QuestionRow> &questions);

// A users row with the given columns, e.g. { { "username", name }, { "userpass", digest } }.
[[nodiscard]] bool addUserRow(Connection &db, const QList<Field> &fields);

// Every timu row, in id order; empty when the read fails.
QList<Row> questionsInIdOrder(Connection &db);
