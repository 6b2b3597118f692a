#include "signin/registration.h"

#include "data/connectivity.h"
#include "data/query.h"
#include "data/service_conf.h"
#include "data/settings.h"
#include "data/text_codec.h"
#include "data/users_table.h"
#include "interaction/interaction.h"
#include "signin/login.h"
#include "signin/name_rules.h"
#include "signin/run_variables.h"

namespace {

const QString kNameTakenMessage
    = QStringLiteral("【错误】该用户已注册！只能登录...(或者改名另注册一个)");

QString closedServiceMessage(const ServiceConf &conf, const QString &contact)
{
    return QStringLiteral("【服务器拒绝连接】") + kCrLf + kCrLf + QStringLiteral("■原因:")
        + conf.offwhy + QStringLiteral("。■关闭时间:") + conf.offtime + kCrLf + kCrLf
        + QStringLiteral("■服务器正在维护，请稍后再试，站长") + contact + QStringLiteral("。");
}

QString serverFailure(const QString &what, const Error &error)
{
    return QStringLiteral("【错误】") + what + QStringLiteral("(") + errorNumberText(error.number)
        + QStringLiteral(")：") + error.message
        + QStringLiteral("。请稍后重试，或换一个服务器再注册。");
}

} // namespace

SignInOutcome registerAccount(const QString &name, const QString &password,
    const QString &serverBoxText, RunVariables &run, const RegistrationContext &context,
    Interaction &interaction)
{
    const SignInOutcome retry { SignInNext::Stay, true, password, {} };
    if (const auto failure = registrationCheckFailure(name, password)) {
        interaction.inform(*failure);
        return retry;
    }
    if (context.busy)
        context.busy();

    const QString address = chooseServer(serverBoxText, run.servers);
    run.ser1 = address;
    run.mdbfold = address;

    // An account lives in the server's users table, so the local mode cannot create one.
    if (hasLocalMarker(context.settings.homeFolder)) {
        interaction.inform(QStringLiteral("【注册需要连接服务器】程序文件夹里有“")
            + kLocalMarkerFileName
            + QStringLiteral("”，本地库模式不能注册新用户。请删除该文件后重新打开"
                             "软件再注册。"));
        return retry;
    }

    ConnectivityResult connectivity = testConnectivity(context.settings, run.mdbfold);
    if (!connectivity.reachable || !connectivity.server) {
        interaction.inform(connectivity.failureMessage());
        return retry;
    }
    run.online1 = 1;
    Connection &server = *connectivity.server;

    const auto conf = readServiceConf(server);
    if (!conf) {
        interaction.inform(serverFailure(QStringLiteral("读取服务器配置失败"), conf.error()));
        run.online1 = 0;
        return retry;
    }
    if (conf->has_value()) {
        const ServiceConf &row = **conf;
        run.adminlist = row.adminlist;
        if (!row.open && run.username != context.settings.closedBypassAccount) {
            interaction.inform(closedServiceMessage(row, context.settings.operatorContact));
            return { SignInNext::EndProgram, false, password, {} };
        }
    }

    const bool confirmed = interaction.askYesNo(QStringLiteral("        【新用户注册】        ")
            + kCrLf + kCrLf + QStringLiteral("确定要使用名字【") + name + QStringLiteral("】密码【")
            + password + QStringLiteral("】注册新用户吗？"),
        QStringLiteral("注册新用户"));
    // The login window stays open after every answer, so both buttons come back: a registered
    // user goes on with 登录, one who answered No may correct the name or password.
    SignInOutcome outcome { SignInNext::Stay, true, password, {} };
    if (confirmed) {
        outcome.passwordBox = passwordForSending(password, context.digestInBox);
        // The look-up finds a name the way login matches it (the engine's collation); the
        // unique index on users.username decides between two registrations at once.
        const auto existing = selectUser(server, QStringLiteral("username"), name);
        if (!existing) {
            interaction.inform(serverFailure(QStringLiteral("查询用户失败"), existing.error()));
        } else if (existing->has_value()) {
            interaction.inform(kNameTakenMessage);
        } else {
            // users has no id column, so this is a plain insert, not insertRow.
            const auto added = execute(server,
                QStringLiteral("insert into users (username, userpass, timu) values (?, ?, ?)"),
                { name, outcome.passwordBox, run.usertimu });
            if (!added && added.error().number == kErrorDuplicateKey) {
                interaction.inform(kNameTakenMessage);
            } else if (!added) {
                interaction.inform(serverFailure(QStringLiteral("保存新用户失败"), added.error()));
            } else {
                interaction.caption(QStringLiteral("注册成功"));
                interaction.inform(QStringLiteral("【注册成功】"));
                run.username = name;
                run.userpass = outcome.passwordBox;
                interaction.caption(QStringLiteral("已登录:") + run.username);
            }
        }
    }
    run.online1 = 0;
    return outcome;
}
