#pragma once

#include "data/query.h"
#include "data/result.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

class Connection;

// One question as both databases receive it (table timu).
struct StoredQuestion
{
    QString mantype;
    QString question; // prepared (preparedQuestion)
    QString answer;
    std::optional<QString> qtype; // unset when no type box is ticked
    QString nandu;
    QString why0;
    std::array<QString, 6> options; // SA … SF, stored as empty text when empty
    QString adder;
    int id2 = 0;
    std::array<QByteArray, 8> pictures; // QJPG, AJPG … FJPG, WJPG; a null array leaves it unset
};

// The columns and values of the row (unset pictures are left out); local rows add sid.
QList<Field> questionFields(const StoredQuestion &question);

// Inserts the question on the server in one statement unless a row with the same question and
// answer already exists in any bank, matched exactly (bound values: "_", "%", "[" and "'" are
// themselves). The new row's id, or std::nullopt for a duplicate (nothing written).
Result<std::optional<qint64>> insertUnlessDuplicate(
    Connection &server, const StoredQuestion &question);

// Inserts the local row; sid holds the server twin's id as text, unset when there is none.
Result<qint64> insertLocalQuestion(
    Connection &local, const StoredQuestion &question, std::optional<qint64> serverId);

// Deletes the timu row with that id.
Result<void> deleteQuestion(Connection &db, qint64 id);
