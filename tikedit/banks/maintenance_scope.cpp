#include "banks/maintenance_scope.h"

#include "interaction/interaction.h"

bool isBankChosen(const QString &bank)
{
    return !bank.isEmpty() && !bank.contains(QStringLiteral("选择"));
}

QString maintenanceFailure(const QString &what, const Error &error)
{
    return QStringLiteral("【错误】%1出错，错误码:%2\n%3")
        .arg(what)
        .arg(error.number)
        .arg(error.message);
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
            maintenanceFailure(QStringLiteral("打开") + kLocalName, local.error()) + unchanged, {},
            Interaction::Icon::Warning);
        return MaintenanceEnd::Failed;
    }
    connections.local.emplace(std::move(local).value());
    if (scope.server) {
        Result<Connection> server = openServer(scope.settings, *scope.server);
        if (!server) {
            interaction.inform(maintenanceFailure(QStringLiteral("连接") + kServerName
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
