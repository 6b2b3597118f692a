#pragma once

#include "data/result.h"

#include <QString>
#include <QStringList>

struct Settings;

// Where the add-question window reads its bank list from.
struct BankSource
{
    bool fromServer = false; // false: the local database of the home folder
    QString address; // server "host,port" when fromServer
};

// The non-empty bank names (the local database is the settings' home folder's) of alltype, newest
// (highest id) first, each row once.
Result<QStringList> loadBankList(const Settings &settings, const BankSource &source);

// The message shown when the list could not be read; it names the database and the reason.
QString bankListFailureMessage(const BankSource &source, const Error &error);
