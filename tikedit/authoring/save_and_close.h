#pragma once

#include "data/result.h"

#include <QDateTime>
#include <QString>

class Interaction;
struct RunVariables;
struct Settings;

// The progress text kept when the add-question window closes: the bank box text +
// "→单选题→1" when a bank is chosen; the old progress when the box is empty or still shows
// its prompt.
QString progressOnClose(const QString &bankBoxText, const QString &usertimu);

// Writes the progress text into the account's row of the local users table when the row exists
// and holds another text (stime becomes now); a missing row is left missing.
Result<void> saveLocalProgress(const Settings &settings, const QString &username,
    const QString &usertimu, const QDateTime &now);

// The closing routine of the add-question window: progress text, the local users row and
// config.txt in the settings' home folder. Every failure is reported; the caller ends the program
// afterwards.
void saveAndClose(const Settings &settings, RunVariables &run, const QString &bankBoxText,
    Interaction &interaction);
