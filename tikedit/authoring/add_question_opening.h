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

// What the add-question window shows and holds right after it opens.
struct AddQuestionOpening
{
    AddQuestionVariables variables;
    QString serverBoxText; // Combo3
    QString adder;
    QString label1; // database indicator
    bool administrator = false; // Command2, Command3 and Command4 shown
    BankSource banks; // where the bank list comes from
};

// The opening values for the run variables at the given time of day.
AddQuestionOpening addQuestionOpening(const RunVariables &run, const QTime &now);
