#include "banks/bank_creation.h"

#include "data/bank_rows.h"
#include "data/database.h"
#include "data/failure_message.h"
#include "data/pair_withdrawal.h"
#include "data/query.h"
#include "data/server_list.h"
#include "data/server_session.h"
#include "data/settings.h"
#include "interaction/interaction.h"
#include "signin/bank_notice.h"
#include "signin/run_variables.h"

namespace {

// The values every bank created here starts with on the server.
const QString kNewBankState = QStringLiteral("close");
constexpr int kNewBankDownloads = 5;
constexpr int kNewBankPrice = 88;

const QString kNothingWritten
    = QStringLiteral("\n题库没有创建，两边数据库都没有改动，请检查后再点【创建】。");

Result<qint64> addLocalBank(Connection &local, const QString &bank)
{
    return insertRow(local, QStringLiteral("alltype"), { { QStringLiteral("mantype"), bank } });
}

Result<qint64> addServerBank(Connection &server, const QString &bank, const Settings &settings,
    const RunVariables &run, const QDateTime &now)
{
    return insertRow(server, QStringLiteral("alltype"),
        {
            { QStringLiteral("mantype"), bank },
            { QStringLiteral("openok"), kNewBankState },
            { QStringLiteral("username"), run.username },
            { QStringLiteral("stime"), now },
            { QStringLiteral("buypass"), settings.buypass },
            { QStringLiteral("candownload"), kNewBankDownloads },
            { QStringLiteral("buyp"), kNewBankPrice },
            { QStringLiteral("download"), 0 },
        });
}

BankCreationEnd failed(Interaction &interaction, const QString &what, const Error &error)
{
    interaction.inform(failureMessage(what, error) + kNothingWritten);
    return BankCreationEnd::Failed;
}

// A session without a server: the local database alone.
BankCreationEnd createLocalBank(
    const QString &bank, const Settings &settings, Interaction &interaction)
{
    Result<Connection> local = openLocal(settings);
    if (!local)
        return failed(interaction, QStringLiteral("打开【本地库】"), local.error());
    const Result<bool> known = bankExists(*local, bank);
    if (!known)
        return failed(interaction, QStringLiteral("在【本地库】查找题库"), known.error());
    if (*known) {
        interaction.inform(QStringLiteral("【本地库】已有题库【") + bank
            + QStringLiteral("】，没有重复创建。（本次登录只用本地库，不连服务器）"));
        return BankCreationEnd::Exists;
    }
    if (const Result<qint64> added = addLocalBank(*local, bank); !added)
        return failed(interaction, QStringLiteral("写入【本地库】"), added.error());
    interaction.inform(QStringLiteral("【本地库】题库【") + bank
        + QStringLiteral("】已创建成功！（本次登录只用本地库，不连服务器，服务器上没有创建）"));
    return BankCreationEnd::Created;
}

struct PairRequest
{
    QString bank;
    QString address;
    const Settings &settings;
    const RunVariables &run;
    QDateTime now;
};

// The server row first, then the local one when the local database lacks the bank; a failed
// local row withdraws the server row, so a retry starts from nothing.
BankCreationEnd writeBankPair(
    const PairRequest &request, Connection &local, ServerSession &session, Interaction &interaction)
{
    const QString &bank = request.bank;
    const Result<bool> onServer = session.write<bool>(request.settings, request.address,
        [&](Connection &server) { return bankExists(server, bank); });
    if (!onServer)
        return failed(interaction, QStringLiteral("在【服务器】查找题库"), onServer.error());
    if (*onServer) {
        interaction.inform(QStringLiteral("【服务器】上已有题库【") + bank
            + QStringLiteral("】，没有重复创建，两边数据库都没有改动。"));
        return BankCreationEnd::Exists;
    }
    const Result<bool> onLocal = bankExists(local, bank);
    if (!onLocal)
        return failed(interaction, QStringLiteral("在【本地库】查找题库"), onLocal.error());
    const Result<qint64> serverId
        = session.write<qint64>(request.settings, request.address, [&](Connection &server) {
              return addServerBank(server, bank, request.settings, request.run, request.now);
          });
    if (!serverId)
        return failed(interaction, QStringLiteral("写入【服务器】"), serverId.error());
    if (!*onLocal) {
        if (const Result<qint64> added = addLocalBank(local, bank); !added) {
            interaction.inform(failureMessage(QStringLiteral("写入【本地库】"), added.error())
                + QLatin1Char('\n')
                + withdrawServerRows(session, request.settings, request.address,
                    { QStringLiteral("alltype"), { *serverId }, QStringLiteral("题库") })
                + kNothingWritten);
            return BankCreationEnd::Failed;
        }
    }
    interaction.inform(QStringLiteral("【本地库+服务器】题库【") + bank
        + QStringLiteral("】已创建成功！(已有不会重复创建)"));
    return BankCreationEnd::Created;
}

} // namespace

BankCreation createBank(const QString &bankBox, const QString &serverBox, const Settings &settings,
    const RunVariables &run, Interaction &interaction, ServerSession *session, const QDateTime &now)
{
    BankCreation creation;
    const QString bank = bankBox;
    if (bank.trimmed().isEmpty()) {
        interaction.inform(QStringLiteral(
            "【错误】题库名不能为空：请在【题库】框里写上新题库的名字，再点【创建】。"));
        creation.end = BankCreationEnd::Refused;
        return creation;
    }
    if (!interaction.askYesNo(QStringLiteral("确定要创建新题库【") + bank
                + QStringLiteral("】吗？如果已有不会重复创建.."),
            QStringLiteral("是否建新库"))) {
        creation.end = BankCreationEnd::Declined;
        return creation;
    }
    if (run.localOnly) {
        creation.end = createLocalBank(bank, settings, interaction);
        return creation;
    }

    creation.download = chooseServer(serverBox, run.servers);
    sendBankNotice(settings, run, bank, now);
    Result<Connection> local = openLocal(settings);
    if (!local) {
        creation.end = failed(interaction, QStringLiteral("打开【本地库】"), local.error());
        return creation;
    }
    ServerSession oneShot;
    ServerSession &used = session ? *session : oneShot;
    if (const Result<ServerSession::Use> use = used.open(settings, creation.download); !use) {
        creation.end = failed(interaction, QStringLiteral("连接【服务器】"), use.error());
        return creation;
    }
    creation.end
        = writeBankPair({ bank, creation.download, settings, run, now }, *local, used, interaction);
    return creation;
}
