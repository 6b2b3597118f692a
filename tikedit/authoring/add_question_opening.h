#pragma once

#include "authoring/bank_list.h"

#include <QString>
#include <QTime>

struct RunVariables;

// The add-question window's own variables, readable and writable by the other windows.
struct AddQuestionVariables
{
    QString download; // chosen server "host,port"
    int senum = 0; // running picture counter
    QString timu0save; // question template
    QString why0save; // explanation template
};

// The prompt the bank box shows until a bank is chosen, and its shorter form; a closing window
// whose box still reads either keeps the old progress.
inline const QString kBankBoxPrompt = QStringLiteral("请您选择题库");
inline const QString kShortBankBoxPrompt = QStringLiteral("请选择题库");

// What the add-question window shows and holds right after it opens.
struct AddQuestionOpening
{
    AddQuestionVariables variables;
    QString serverBoxText; // Combo3
    QString adder;
    QString databaseIndicator; // Label1: which databases a question is written to
    bool administrator = false; // Command2, Command3 and Command4 shown
    BankSource banks; // where the bank list comes from
};

// The opening values for the run variables at the given time of day.
AddQuestionOpening addQuestionOpening(const RunVariables &run, const QTime &now);
