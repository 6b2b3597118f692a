#pragma once

#include "signin/sign_in_outcome.h"

#include <QString>

#include <functional>
#include <optional>

class Interaction;
struct RunVariables;
struct Settings;

// What a login needs besides the two boxes.
struct LoginContext
{
    const Settings &settings; // its home folder holds the marker file
    // GETs a path and query from the website and returns the reply ("" when none came).
    std::function<QString(const QString &pathAndQuery)> fetch;
    // Called when the checks have passed, before anything slow: the window disables its buttons.
    std::function<void()> busy;
    // The digest the window itself put into the password box (restored from config.txt or left
    // by an earlier attempt) while the box still shows it unedited; empty otherwise.
    QString digestInBox;
};

// Accounts registered before every password was digested kept a typed password of this many
// characters or more as typed. Such a password is never sent that way (it would cross the wire
// in clear): when its digest is refused, the user is told to reset the password on the website.
inline constexpr int kOldFormLength = 30;

// True for an MD5 digest as stored: 32 lowercase hexadecimal digits.
bool isPasswordDigest(const QString &text);

// What is sent and stored for the password box: the digest the window put there, unchanged, as
// it is; anything typed as its MD5 digest, whatever its length (empty stays empty).
QString passwordForSending(const QString &passwordBox, const QString &digestInBox = {});

// The value of a bracketed reply token such as "[ser1:": the text after its first occurrence up
// to the next "]"; std::nullopt when the token is absent.
std::optional<QString> replyTokenValue(const QString &reply, const QString &opening);

// Signs in with the name and password boxes: the reserved local account, the marker file's
// local session, or the website. Messages go to interaction; run is updated as the login goes.
SignInOutcome signIn(const QString &name, const QString &password, RunVariables &run,
    const LoginContext &context, Interaction &interaction);
