#pragma once

#include "banks/maintenance_scope.h"
#include "data/question_type.h"
#include "data/result.h"

#include <QList>
#include <QString>

class Connection;
class Interaction;

// The renumbering visits the types in their canonical order and tidies the answers of the first
// three (single, multiple choice and true/false).
inline constexpr int kTidiedTypeCount = 3;

// The highest sequence number id2 may hold: the program keeps it a 16-bit value.
inline constexpr qint64 kHighestSequenceNumber = 32767;

// The letters among ASCII A-F that occur in the answer in either case, each once, in order
// ("bda" -> "ABD", "A、C" -> "AC", "正确" -> ""). Never a null string, so it binds as text.
QString tidyAnswer(const QString &answer);

// One question type of a bank in one database.
struct TypeGroup
{
    int type = 0; // index into questionTypeTexts()
    qint64 rows = 0;
    qint64 id2Changes = 0; // rows whose id2 is not yet their position
    qint64 answerChanges = 0; // rows whose answer tidying changes (first three types)
};

// One statement per database where the engine has window functions and UPDATE ... FROM;
// row by row in one transaction where it has not (Jet).
enum class RenumberMethod { SetBased, RowByRow };
RenumberMethod renumberMethodFor(Dialect dialect);

// What a renumbering would do to the bank in one database: the groups that have questions, in
// type order. One query (set-based) or one read of id, id2, Qtype and answer (row by row).
Result<QList<TypeGroup>> planRenumbering(
    Connection &db, const QString &bank, RenumberMethod method);

// Renumbers the bank in one database, all or nothing (one statement, or one transaction of row
// updates): id2 1, 2, 3 ... by id within each of the five types, answers tidied for the first
// three, one blank appended to why0 (NULL becomes " "). Rows of any other Qtype are not
// touched. Returns the number of rows written.
Result<qint64> renumberBankRows(Connection &db, const QString &bank, RenumberMethod method);

// Command4 "重置题号顺序" of Form11 and Form14. After the bank check, the connections and the
// preview (how many questions, id2 values and answers change in each database), a Yes
// renumbers the server, then the local database, each in one transaction, shows the progress
// captions and "共重置题目序号:" + the total over both. A type group of more than 32,767
// questions is refused before anything changes. The window enables Command1 ... Command4 when
// the command ends Done or Failed.
MaintenanceEnd renumberQuestions(const MaintenanceScope &scope, Interaction &interaction);
