#pragma once

#include "signin/sign_in_outcome.h"

#include <QString>

#include <functional>

class Interaction;
struct RunVariables;
struct Settings;

struct RegistrationContext
{
    const Settings &settings; // its home folder holds the marker file
    // Called when the checks have passed: the window disables its buttons.
    std::function<void()> busy;
    // The digest the window put into the password box, while unedited (LoginContext).
    QString digestInBox;
};

// Registers the name and password of the login window on the server chosen by the server box
// text: checks the name, tests the server, honours a closed service, asks for confirmation and
// adds the users row. The login window stays open afterwards (next is Stay or EndProgram).
SignInOutcome registerAccount(const QString &name, const QString &password,
    const QString &serverBoxText, RunVariables &run, const RegistrationContext &context,
    Interaction &interaction);
