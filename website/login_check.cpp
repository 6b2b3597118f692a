#include "login_check.h"

#include "data/service_conf.h"
#include "server_database.h"
#include "signin/keyid.h"
#include "site_config.h"

LoginCheck checkLogin(const SiteConfig &config, const QString &username, const QString &userpass,
    const QString &keyid, const QDateTime &now)
{
    LoginCheck check;
    check.adminlist = config.adminlist;
    check.version = config.version;
    const auto fail = [&check](LoginVerdict verdict) {
        check.verdict = verdict;
        return check;
    };

    if (username.isEmpty())
        return fail(LoginVerdict::NoName);
    if (userpass.isEmpty())
        return fail(LoginVerdict::NoPass);
    if (!keyidAccepted(keyid, now, config.keyidConstant, config.keyidToleranceMinutes))
        return fail(LoginVerdict::KeyidRejected);
    if (!config.serviceOpen) {
        check.offwhy = config.offwhy;
        return fail(LoginVerdict::Closed);
    }

    auto connection = openSiteDatabase(config);
    if (!connection) {
        check.detail = connection.error().message;
        return fail(LoginVerdict::DatabaseDown);
    }
    auto conf = readServiceConf(*connection);
    if (!conf) {
        check.detail = conf.error().message;
        return fail(LoginVerdict::DatabaseDown);
    }
    if (conf->has_value()) {
        const ServiceConf &row = **conf;
        check.adminlist = row.adminlist;
        if (!row.version.isEmpty())
            check.version = row.version;
        if (!row.open) {
            check.offwhy = row.offwhy;
            return fail(LoginVerdict::Closed);
        }
    }

    auto digest = storedDigest(*connection, username);
    if (!digest) {
        check.detail = digest.error().message;
        return fail(LoginVerdict::DatabaseDown);
    }
    if (!digest->has_value())
        return fail(LoginVerdict::NeedReg);
    if (**digest != userpass)
        return fail(LoginVerdict::PassErr);
    return check;
}

bool keyidAccepted(
    const QString &sent, const QDateTime &now, const QString &checkConstant, int toleranceMinutes)
{
    if (sent.size() != 32)
        return false;
    // The value changes every second, so every second of the window is tried.
    const int window = toleranceMinutes * 60;
    for (int offset = -window; offset <= window; ++offset) {
        if (keyid(now.addSecs(offset), checkConstant) == sent)
            return true;
    }
    return false;
}

QString loginReply(const SiteConfig &config, const LoginCheck &check)
{
    const auto token = [](const char *name, const QString &value) {
        return value.isEmpty() ? QString()
                               : QStringLiteral("[%1:%2]").arg(QLatin1String(name), value);
    };
    switch (check.verdict) {
    case LoginVerdict::NoName:
        return QStringLiteral("loginerr-noname");
    case LoginVerdict::NoPass:
        return QStringLiteral("loginerr-nopass");
    case LoginVerdict::KeyidRejected:
        return QStringLiteral("loginerr-keyiderr");
    case LoginVerdict::Closed:
        return QStringLiteral("login[allonoff:0]") + token("offwhy", check.offwhy);
    case LoginVerdict::DatabaseDown:
        return QStringLiteral("login【网站暂时无法连接题库服务器】请稍后再试。");
    case LoginVerdict::NeedReg:
        return QStringLiteral("loginerr-needreg");
    case LoginVerdict::PassErr:
        return QStringLiteral("loginerr-passerr");
    case LoginVerdict::Ok:
        break;
    }
    return QStringLiteral("loginok") + token("ser1", config.ser1) + token("ser2", config.ser2)
        + token("adminlist", check.adminlist) + token("nowver", check.version);
}

QString verdictName(LoginVerdict verdict)
{
    switch (verdict) {
    case LoginVerdict::Ok:
        return QStringLiteral("ok");
    case LoginVerdict::NoName:
        return QStringLiteral("noname");
    case LoginVerdict::NoPass:
        return QStringLiteral("nopass");
    case LoginVerdict::KeyidRejected:
        return QStringLiteral("keyiderr");
    case LoginVerdict::Closed:
        return QStringLiteral("closed");
    case LoginVerdict::DatabaseDown:
        return QStringLiteral("dberr");
    case LoginVerdict::NeedReg:
        return QStringLiteral("needreg");
    case LoginVerdict::PassErr:
        return QStringLiteral("passerr");
    }
    return {};
}
