#pragma once

#include "banks/maintenance_scope.h"
#include "data/result.h"

#include <QString>

class Connection;
class Interaction;

enum class DeletionKind {
    BankAndQuestions, // "删除选定题库及题目": the bank's questions and its alltype rows
    QuestionsOnly, // "仅删除选定题库的题目": the questions; the bank stays
};

// Rows of one database that match the bank exactly (bound, escaped LIKE).
struct BankRows
{
    qint64 questions = 0; // timu
    qint64 banks = 0; // alltype; counted only for BankAndQuestions
};

// What a deletion would remove from one database, counted by one query without fetching rows.
Result<BankRows> countBankRows(Connection &db, const QString &bank, DeletionKind kind);

// Deletes the bank's rows, all or nothing: one DELETE per table, both in one round trip on a
// server (PostgreSQL, SQL Server), in one transaction on the local database. Returns the
// affected counts the database reports.
Result<BankRows> deleteBankRows(Connection &db, const QString &bank, DeletionKind kind);

// Command2 "删除选定题库及题目" of Form11 and Form14. After the bank check, the connections
// and the preview of what each database will lose, a Yes deletes the local rows, then the
// server's (each database in one transaction), and shows "题库【…】及所有题目删除成功，共" + the
// questions deleted from the server (the local database when there is no server). A failure
// in the server pass is reported together with what the local pass already deleted.
MaintenanceEnd deleteBankAndQuestions(const MaintenanceScope &scope, Interaction &interaction);

// Command3 "仅删除选定题库的题目" of Form11 and Form14: the same, for the questions only; the
// result reads "题库【…】所有题目删除成功，共" + count.
MaintenanceEnd deleteQuestionsOnly(const MaintenanceScope &scope, Interaction &interaction);
