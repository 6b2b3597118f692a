#include "signin/login.h"

#include "data/settings.h"
#include "data/text_codec.h"
#include "interaction/interaction.h"
#include "signin/keyid.h"
#include "signin/md5.h"
#include "signin/name_rules.h"
#include "signin/run_variables.h"
#include "signin/utf8_encode.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

struct ErrorToken
{
    const char *token;
    const char *message; // followed by the website host and "官网失败！"
};

constexpr ErrorToken kErrorTokens[] = {
    { "loginerr-passerr", "密码错误!登录到" },
    { "loginerr-keyiderr", "程序对接验证码错误!登录到" },
    { "loginerr-noname", "用户名为空值错误!登录到" },
    { "loginerr-nopass", "密码为空值错误!登录到" },
};

QString loginRequest(
    const QString &name, const QString &pass, const QString &keyidValue, const QString &usertimu)
{
    return QStringLiteral("/ag2/login.asp?username=") + encodeQueryValue(name)
        + QStringLiteral("&userpass=") + encodeQueryValue(pass) + QStringLiteral("&keyid=")
        + keyidValue + QStringLiteral("&timu=") + encodeQueryValue(usertimu);
}

QString oldFormMessage(const QString &host)
{
    return QStringLiteral(
        "【长密码账号请到官网重设密码】本软件只发送密码的摘要，不会把密码明文发出。"
        "若这个账号是旧版软件用 %1 位以上的长密码注册的，服务器上存的是原样的密码，"
        "和摘要对不上：请到官网 %2 重设密码后再登录。")
        .arg(kOldFormLength)
        .arg(host);
}

SignInOutcome failed(const QString &passwordBox)
{
    return { SignInNext::Stay, true, passwordBox, {} };
}

// Both the reserved account and the marker file open the add-question window on the local
// database only; no server connection is made for the rest of the run.
void startLocalSession(RunVariables &run, const QString &mdbfold)
{
    run.online1 = 0;
    run.mdbfold = mdbfold;
    run.localOnly = true;
}

} // namespace

bool isPasswordDigest(const QString &text)
{
    static const QRegularExpression digest(QStringLiteral("^[0-9a-f]{32}$"));
    return digest.match(text).hasMatch();
}

QString passwordForSending(const QString &passwordBox, const QString &digestInBox)
{
    if (passwordBox.isEmpty() || (!digestInBox.isEmpty() && passwordBox == digestInBox))
        return passwordBox;
    return md5(passwordBox, 32);
}

std::optional<QString> replyTokenValue(const QString &reply, const QString &opening)
{
    const qsizetype start = reply.indexOf(opening);
    if (start < 0)
        return std::nullopt;
    const qsizetype from = start + opening.size();
    const qsizetype end = reply.indexOf(QLatin1Char(']'), from);
    return end < 0 ? reply.mid(from) : reply.mid(from, end - from);
}

SignInOutcome signIn(const QString &name, const QString &password, RunVariables &run,
    const LoginContext &context, Interaction &interaction)
{
    if (name == kLocalAccountName) {
        run.username = kLocalAccountName;
        startLocalSession(run, context.settings.homeFolder + QLatin1Char('/'));
        return { SignInNext::OpenAddQuestion, true, password, {} };
    }

    if (const auto failure = loginCheckFailure(name, password)) {
        interaction.inform(*failure);
        return failed(password);
    }
    // Only a name that passed the checks becomes the run's name: registration reads it for the
    // closed-service exception.
    run.username = name;
    if (context.busy)
        context.busy();
    run.mdbfold = run.ser1;

    if (hasLocalMarker(context.settings.homeFolder)) {
        startLocalSession(run, context.settings.homeFolder);
        return { SignInNext::OpenAddQuestion, false, password, progressBank(run.usertimu) };
    }

    const QString sent = passwordForSending(password, context.digestInBox);
    run.userpass = sent;
    const QString host = context.settings.websiteHost;
    const QString failedText = QStringLiteral("登录到") + host + QStringLiteral("官网失败！");

    const QString reply = context.fetch(loginRequest(name, sent,
        keyid(QDateTime::currentDateTime(), context.settings.keyidConstant), run.usertimu));
    if (reply.isEmpty() || !reply.contains(QStringLiteral("login"))) {
        interaction.inform(failedText + kCrLf + reply);
        return failed(sent);
    }
    for (const ErrorToken &error : kErrorTokens) {
        if (reply.contains(QLatin1String(error.token))) {
            interaction.inform(
                QString::fromUtf8(error.message) + host + QStringLiteral("官网失败！"));
            // A typed password long enough to have been kept as typed by an older version:
            // only its owner's reset on the website lets the digest match.
            if (QLatin1String(error.token) == QLatin1String("loginerr-passerr") && sent != password
                && password.size() >= kOldFormLength)
                interaction.inform(oldFormMessage(host));
            return failed(sent);
        }
    }
    if (reply.contains(QStringLiteral("loginerr-needreg"))) {
        interaction.inform(QStringLiteral("        【用户未注册】        ") + kCrLf + kCrLf
            + QStringLiteral("    用户 ") + name + QStringLiteral(" 还没有注册"));
        return failed(sent);
    }
    if (reply.contains(QStringLiteral("[allonoff:0]"))) {
        const QString reason
            = replyTokenValue(reply, QStringLiteral("[offwhy:")).value_or(QStringLiteral(".."));
        interaction.inform(QStringLiteral("        【Quelvo-服务暂时关闭】        ") + kCrLf + kCrLf
            + QStringLiteral("    您好，服务器暂时停止了服务，请改日再登录。"
                             "服务器返回原因为:")
            + reason);
        return { SignInNext::EndProgram, false, sent, {} };
    }
    if (const auto ser1 = replyTokenValue(reply, QStringLiteral("[ser1:"))) {
        run.ser1 = *ser1;
        run.servers.setMain(*ser1);
    }
    if (const auto ser2 = replyTokenValue(reply, QStringLiteral("[ser2:"))) {
        run.ser2 = *ser2;
        run.servers.setBackup(*ser2);
    }
    if (const auto adminlist = replyTokenValue(reply, QStringLiteral("[adminlist:")))
        run.adminlist = *adminlist;
    if (!reply.contains(QStringLiteral("loginok"))) {
        interaction.inform(failedText + kCrLf + reply);
        return failed(sent);
    }

    interaction.inform(QStringLiteral("登录到") + host + QStringLiteral("成功！"));
    run.online1 = 0;
    run.mdbfold = context.settings.homeFolder;
    interaction.caption(QStringLiteral("【本地库练习】 - ") + run.username);
    interaction.caption(QStringLiteral(
        "登录成功 - 正在载入数据.. 服务器较慢，未响应请耐心等待几十秒后显示主界面.."));
    interaction.caption(QStringLiteral("已登录:") + run.username);
    interaction.inform(QStringLiteral("        【用户登录成功】        ") + kCrLf + kCrLf
        + QStringLiteral("用户进度:") + run.usertimu);
    return { SignInNext::OpenAddQuestion, false, sent, progressBank(run.usertimu) };
}
