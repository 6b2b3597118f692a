#pragma once

#include "data/result.h"

#include <QDateTime>
#include <QString>

#include <optional>

class KeyidWindow;
struct AccountFacts;
struct SiteConfig;

// What the site concludes about a request that carries an account and a keyid, in the order
// the checks run: name, password, keyid (the caller must be Tikedit before anything about the
// service or an account is told), service closed by the INI file, a name no account can hold
// (control characters: not registered), database reachable, service closed by conf, account
// registered, digest.
enum class LoginVerdict {
    Ok,
    NoName,
    NoPass,
    KeyidRejected,
    Closed,
    DatabaseDown,
    NeedReg,
    PassErr
};

struct LoginCheck
{
    LoginVerdict verdict = LoginVerdict::Ok;
    QString offwhy; // when Closed
    QString adminlist; // from conf when it has a row, else from the INI file
    QString version;
    QString detail; // the database's error text when DatabaseDown (for the site's log only)
};

// What a request carries for the check.
struct LoginRequest
{
    QString username;
    QString userpass;
    QString keyid;
};

// The checks that need no database, in their order; std::nullopt when the database decides.
std::optional<LoginCheck> checkBeforeDatabase(const SiteConfig &config, const KeyidWindow &keyids,
    const LoginRequest &request, const QDateTime &now);

// The rest of the checks, from what the database told (or how reading it failed).
LoginCheck checkAgainstDatabase(
    const SiteConfig &config, const QString &userpass, const Result<AccountFacts> &facts);

// The reply text of /ag2/login.asp for a check; every reply contains "login".
QString loginReply(const SiteConfig &config, const LoginCheck &check);

// A short word for records and the site's log: "ok", "noname", "keyiderr", ...
QString verdictName(LoginVerdict verdict);
