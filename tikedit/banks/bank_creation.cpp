#include "banks/bank_creation.h"

#include "data/database.h"
#include "data/query.h"
#include "data/server_list.h"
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

QString failureText(const QString &what, const Error &error)
{
    return QStringLiteral("【错误】%1出错，错误码:%2\n%3")
        .arg(what)
        .arg(error.number)
        .arg(error.message);
}

Result<bool> hasBank(Connection &db, const QString &bank)
{
    const Result<std::optional<Row>> row
        = selectFirstRow(db, QStringLiteral("SELECT id FROM alltype WHERE mantype = ?"), { bank });
    if (!row)
        return row.error();
    return row->has_value();
}

Result<qint64> addLocalBank(Connection &local, const QString &bank)
{
    return insertRow(local, QStringLiteral("alltype"), { { QStringLiteral("mantype"), bank } });
}

} // namespace

BankCreation createBank(const QString &bankBox, const QString &serverBox, const Settings &settings,
    const RunVariables &run, Interaction &interaction, const QDateTime &now)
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
    creation.end = BankCreationEnd::Failed;

    Result<Connection> local = openLocal(settings);
    if (run.localOnly) {
        if (!local) {
            interaction.inform(
                failureText(QStringLiteral("打开【本地库】"), local.error()) + kNothingWritten);
            return creation;
        }
        const Result<bool> known = hasBank(*local, bank);
        if (!known) {
            interaction.inform(failureText(QStringLiteral("在【本地库】查找题库"), known.error())
                + kNothingWritten);
            return creation;
        }
        if (*known) {
            interaction.inform(QStringLiteral("【本地库】已有题库【") + bank
                + QStringLiteral("】，没有重复创建。（本次登录只用本地库，不连服务器）"));
            creation.end = BankCreationEnd::Exists;
            return creation;
        }
        if (const Result<qint64> added = addLocalBank(*local, bank); !added) {
            interaction.inform(
                failureText(QStringLiteral("写入【本地库】"), added.error()) + kNothingWritten);
            return creation;
        }
        interaction.inform(QStringLiteral("【本地库】题库【") + bank
            + QStringLiteral("】已创建成功！（本次登录只用本地库，不连服务器，服务器上没有创建）"));
        creation.end = BankCreationEnd::Created;
        return creation;
    }

    creation.download = chooseServer(serverBox, run.servers);
    sendBankNotice(settings, run, bank, now);
    if (!local) {
        interaction.inform(
            failureText(QStringLiteral("打开【本地库】"), local.error()) + kNothingWritten);
        return creation;
    }
    Result<Connection> server = openServer(settings, creation.download);
    if (!server) {
        interaction.inform(
            failureText(QStringLiteral("连接【服务器】"), server.error()) + kNothingWritten);
        return creation;
    }
    const Result<bool> onServer = hasBank(*server, bank);
    if (!onServer) {
        interaction.inform(failureText(QStringLiteral("在【服务器】查找题库"), onServer.error())
            + kNothingWritten);
        return creation;
    }
    if (*onServer) {
        creation.end = BankCreationEnd::Exists;
        return creation;
    }
    const Result<bool> onLocal = hasBank(*local, bank);
    if (!onLocal) {
        interaction.inform(
            failureText(QStringLiteral("在【本地库】查找题库"), onLocal.error()) + kNothingWritten);
        return creation;
    }

    const Result<qint64> serverId = insertRow(*server, QStringLiteral("alltype"),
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
    if (!serverId) {
        interaction.inform(
            failureText(QStringLiteral("写入【服务器】"), serverId.error()) + kNothingWritten);
        return creation;
    }
    if (!*onLocal) {
        if (const Result<qint64> added = addLocalBank(*local, bank); !added) {
            QString text = failureText(QStringLiteral("写入【本地库】"), added.error());
            const Result<int> withdrawn = execute(
                *server, QStringLiteral("DELETE FROM alltype WHERE id = ?"), { *serverId });
            if (withdrawn)
                text += QStringLiteral("\n刚写入【服务器】的题库已经撤回。") + kNothingWritten;
            else
                text += QStringLiteral(
                    "\n撤回【服务器】上刚写入的题库也失败了（错误码:%1，%2）。请让管理员删除服务器 "
                    "alltype 表中编号(id)为 %3 的题库后再创建。")
                            .arg(withdrawn.error().number)
                            .arg(withdrawn.error().message)
                            .arg(*serverId);
            interaction.inform(text);
            return creation;
        }
    }
    interaction.inform(QStringLiteral("【本地库+服务器】题库【") + bank
        + QStringLiteral("】已创建成功！(已有不会重复创建)"));
    creation.end = BankCreationEnd::Created;
    return creation;
}
