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
};

// Passwords shorter than this are digested before sending; longer texts are digests restored
// from config.txt (or typed as such) and are sent as they are.
inline constexpr int kDigestThreshold = 30;

// The password box after the digest rule: a non-empty text of fewer than 30 characters becomes
// its MD5 digest, anything else stays.
QString passwordForSending(const QString &passwordBox);

// The value of a bracketed reply token such as "[ser1:": the text after its first occurrence up
// to the next "]"; std::nullopt when the token is absent.
std::optional<QString> replyTokenValue(const QString &reply, const QString &opening);

// Signs in with the name and password boxes: the reserved local account, the marker file's
// local session, or the website. Messages go to interaction; run is updated as the login goes.
SignInOutcome signIn(const QString &name, const QString &password, RunVariables &run,
    const LoginContext &context, Interaction &interaction);
