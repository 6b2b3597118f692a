#include "banks/maintenance_scope.h"

#include "data/failure_message.h"
#include "interaction/interaction.h"

bool isBankChosen(const QString &bank)
{
    return !bank.isEmpty() && !bank.contains(QStringLiteral("选择"));
}

std::variant<MaintenanceConnections, MaintenanceEnd> startBankCommand(
    const MaintenanceScope &scope, Interaction &interaction)
{
    if (!isBankChosen(scope.bank)) {
        interaction.inform(kChooseBankFirst);
        return MaintenanceEnd::Refused;
    }
    const QString unchanged = QStringLiteral("\n数据库没有任何改动，请检查后再试。");
    MaintenanceConnections connections;
    Result<Connection> local = openLocal(scope.settings);
    if (!local) {
        interaction.inform(
            failureMessage(QStringLiteral("打开") + kLocalName, local.error()) + unchanged, {},
            Interaction::Icon::Warning);
        return MaintenanceEnd::Failed;
    }
    connections.local.emplace(std::move(local).value());
    if (scope.server) {
        Result<Connection> server = openServer(scope.settings, *scope.server);
        if (!server) {
            interaction.inform(failureMessage(QStringLiteral("连接") + kServerName
                                       + QStringLiteral("(") + *scope.server + QStringLiteral(")"),
                                   server.error())
                    + unchanged,
                {}, Interaction::Icon::Warning);
            return MaintenanceEnd::Failed;
        }
        connections.server.emplace(std::move(server).value());
    }
    return connections;
}

void showCaption(const MaintenanceScope &scope, Interaction &interaction, const QString &text)
{
    interaction.caption(text);
    if (scope.settle)
        scope.settle();
}
