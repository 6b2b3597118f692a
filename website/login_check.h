#pragma once

#include <QDateTime>
#include <QString>

struct SiteConfig;

// What the site concludes about a request that carries an account and a keyid, in the order
// the checks run: name, password, keyid (the caller must be Tikedit before anything about the
// service or an account is told), service closed by the INI file, database reachable, service
// closed by conf, account registered, digest.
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

// True when sent equals the keyid of some second within toleranceMinutes of now, either way.
bool keyidAccepted(
    const QString &sent, const QDateTime &now, const QString &checkConstant, int toleranceMinutes);

LoginCheck checkLogin(const SiteConfig &config, const QString &username, const QString &userpass,
    const QString &keyid, const QDateTime &now);

// The reply text of /ag2/login.asp for a check; every reply contains "login".
QString loginReply(const SiteConfig &config, const LoginCheck &check);

// A short word for records and the site's log: "ok", "noname", "keyiderr", ...
QString verdictName(LoginVerdict verdict);
