#pragma once

#include <QString>

// What the login window does after a login or registration attempt.
enum class SignInNext {
    Stay, // the login window stays as it is
    OpenAddQuestion, // show the add-question window, hide the login window
    EndProgram, // the service is closed: end at once, saving nothing
};

struct SignInOutcome
{
    SignInNext next = SignInNext::Stay;
    bool buttonsEnabled = true; // state of both buttons afterwards
    QString passwordBox; // text of the password box afterwards (digested when sent)
    QString preselectBank; // bank box text of the add-question window, empty for none
};
