#include "authoring/save_and_close.h"

#include "authoring/add_question_opening.h"
#include "data/database.h"
#include "data/query.h"
#include "data/settings.h"
#include "data/users_table.h"
#include "interaction/interaction.h"
#include "signin/account_file.h"
#include "signin/run_variables.h"

QString progressOnClose(const QString &bankBoxText, const QString &usertimu)
{
    const QString bank = bankBoxText.trimmed();
    if (bank.isEmpty() || bank == kShortBankBoxPrompt || bank == kBankBoxPrompt)
        return usertimu;
    return bankBoxText + QStringLiteral("→单选题→1");
}

Result<void> saveLocalProgress(const Settings &settings, const QString &username,
    const QString &usertimu, const QDateTime &now)
{
    Result<Connection> local = openLocal(settings);
    if (!local)
        return local.error();
    const auto row = selectUser(*local, QStringLiteral("timu"), username);
    if (!row)
        return row.error();
    if (!row->has_value() || (*row)->text(QStringLiteral("timu")) == usertimu)
        return {};
    const auto updated = updateRows(*local, QStringLiteral("users"),
        { { QStringLiteral("timu"), usertimu }, { QStringLiteral("stime"), now } }, userMatch(),
        { escapeLike(username) });
    if (!updated)
        return updated.error();
    return {};
}

void saveAndClose(const Settings &settings, RunVariables &run, const QString &bankBoxText,
    Interaction &interaction)
{
    run.usertimu = progressOnClose(bankBoxText, run.usertimu);
    if (!run.username.isEmpty()) {
        const auto saved
            = saveLocalProgress(settings, run.username, run.usertimu, QDateTime::currentDateTime());
        if (!saved)
            interaction.inform(QStringLiteral("【错误】进度没有保存到本地数据库(")
                + errorNumberText(saved.error().number) + QStringLiteral(")：")
                + saved.error().message + QStringLiteral("。账号和进度仍会保存到 config.txt。"));
    }
    const auto written = writeAccountFile(
        settings.homeFolder, { run.username, run.userpass, run.usertimu }, settings.ansiCodePage);
    if (!written)
        interaction.inform(
            QStringLiteral("【错误】账号文件 config.txt 没有保存，原来的文件保持不变：")
            + written.error().message
            + QStringLiteral("。下次打开软件时可能需要重新输入账号和密码。"));
}
