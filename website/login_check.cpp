#include "login_check.h"

#include "escaped_text.h"
#include "keyid_window.h"
#include "site_config.h"
#include "site_database.h"

namespace {

LoginCheck startingCheck(const SiteConfig &config)
{
    LoginCheck check;
    check.adminlist = config.adminlist;
    check.version = config.version;
    return check;
}

LoginCheck concluded(LoginCheck check, LoginVerdict verdict)
{
    check.verdict = verdict;
    return check;
}

} // namespace

std::optional<LoginCheck> checkBeforeDatabase(const SiteConfig &config, const KeyidWindow &keyids,
    const LoginRequest &request, const QDateTime &now)
{
    LoginCheck check = startingCheck(config);
    if (request.username.isEmpty())
        return concluded(check, LoginVerdict::NoName);
    if (request.userpass.isEmpty())
        return concluded(check, LoginVerdict::NoPass);
    if (!keyids.accepts(request.keyid, now))
        return concluded(check, LoginVerdict::KeyidRejected);
    if (!config.serviceOpen) {
        check.offwhy = config.offwhy;
        return concluded(check, LoginVerdict::Closed);
    }
    // No account can hold one (add-user refuses them), and a NUL would cut the name short in
    // the database's matching.
    if (hasControlCharacter(request.username))
        return concluded(check, LoginVerdict::NeedReg);
    return std::nullopt;
}

LoginCheck checkAgainstDatabase(
    const SiteConfig &config, const QString &userpass, const Result<AccountFacts> &facts)
{
    LoginCheck check = startingCheck(config);
    if (!facts) {
        check.detail = facts.error().message;
        return concluded(check, LoginVerdict::DatabaseDown);
    }
    if (facts->conf) {
        const ServiceConf &row = *facts->conf;
        check.adminlist = row.adminlist;
        if (!row.version.isEmpty())
            check.version = row.version;
        if (!row.open) {
            check.offwhy = row.offwhy;
            return concluded(check, LoginVerdict::Closed);
        }
    }
    if (!facts->digest)
        return concluded(check, LoginVerdict::NeedReg);
    if (*facts->digest != userpass)
        return concluded(check, LoginVerdict::PassErr);
    return check;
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
