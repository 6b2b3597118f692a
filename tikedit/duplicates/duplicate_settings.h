#pragma once

#include <QString>
#include <QStringList>

// The switches of the near-duplicate check in tikedit.ini:
//
// [duplicates]
// check_on_submit     true    提交 asks before storing a copy and names similar questions
// check_on_import     true    the import preview marks near-duplicates and answer conflicts
//
// true/false, yes/no, on/off or 1/0; any other value keeps the default and is reported.
struct DuplicateSettings
{
    bool checkOnSubmit = true;
    bool checkOnImport = true;
};

// The switches of homeFolder/tikedit.ini; one message per refused value goes to problems.
DuplicateSettings loadDuplicateSettings(const QString &homeFolder, QStringList &problems);
