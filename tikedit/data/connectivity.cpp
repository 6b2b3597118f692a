#include "data/connectivity.h"

#include "data/query.h"
#include "data/settings.h"

QString ConnectivityResult::failureMessage() const
{
    return connectivityFailureMessage(errorNumber, bankCount);
}

QString connectivityFailureMessage(int errorNumber, int bankCount)
{
    QString message
        = QStringLiteral("【Quelvo】 尝试连接服务器失败(") + errorNumberText(errorNumber);
    message += QStringLiteral(" 题库") + QString::number(bankCount)
        + QStringLiteral(")，建议尝试连接另一个地址的服务器，请重试一下登录。");
    return message;
}

ConnectivityResult testConnectivity(const Settings &settings, const QString &address)
{
    ConnectivityResult result;
    // The local database is opened only so that a broken one is noticed here.
    if (Result<Connection> local = openLocal(settings); !local)
        result.errorNumber = local.error().number;

    Result<Connection> server = openServer(settings, address, kConnectivityTimeoutSeconds);
    if (!server) {
        result.errorNumber = server.error().number;
        return result;
    }
    // Counting is enough to learn whether the server holds banks; the rows are not needed.
    const Result<QVariant> count
        = selectValue(*server, QStringLiteral("SELECT COUNT(*) FROM alltype"));
    if (count)
        result.bankCount = count->toInt();
    else
        result.errorNumber = count.error().number;
    result.reachable = result.bankCount > 0;
    result.server = std::move(server).value();
    return result;
}
