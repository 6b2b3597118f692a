#include "admin_commands.h"

#include "data/schema.h"
#include "database_workers.h"
#include "escaped_text.h"
#include "http_server.h"
#include "records.h"
#include "secret_mask.h"
#include "signin/keyid.h"
#include "signin/md5.h"
#include "signin/name_rules.h"
#include "site_config.h"
#include "site_database.h"
#include "site_log.h"
#include "site_routes.h"
#include "sqlite_tuning.h"

#include <QCoreApplication>
#include <QHostAddress>

#include <cstdlib>

namespace {

// The database named for messages; a template may hold the password itself instead of {pwd}.
QString databaseName(const SiteConfig &config)
{
    return maskSecrets(config.databaseTemplate) + QStringLiteral(" @ ") + config.databaseAddress;
}

// Ends serving with code once the database workers have ended, so no worker still holds a
// connection while the process runs its exit handlers (Qt Sql's among them: under a live
// worker they crash). A worker stuck past its bound is not waited for (see
// DatabaseWorkers::stop); the process then ends at once, without exit handlers, and the HTTP
// server is left as it is, since the stuck worker's connection is still suspended.
int endServing(DatabaseWorkers &workers, int code)
{
    if (workers.stop())
        return code;
    printErr(QStringLiteral("有数据库线程卡住未能结束：网站直接退出。"));
    std::quick_exit(code);
}

} // namespace

int runServe(const SiteConfig &config)
{
    const QHostAddress address(config.listenAddress);
    turnOffSqliteAllocationCounting();
    SiteRoutes routes(config);
    DatabaseWorkers workers(config, config.workers);
    // Serves until the process is ended; the records are complete after every request.
    HttpServer server([&routes](const QString &path,
                          const QByteArray &query) { return routes.route(path, query); },
        workers);
    const Result<quint16> port
        = server.listen({ address, static_cast<quint16>(config.port), config.idleTimeoutSeconds,
            config.requestTimeoutSeconds, config.maxConnections, config.httpThreads });
    if (!port) {
        printErr(QStringLiteral("无法在 %1:%2 监听：%3，请换一个端口。")
                     .arg(config.listenAddress)
                     .arg(config.port)
                     .arg(port.error().message));
        return endServing(workers, 1);
    }
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
        ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
        : address.toString();
    printErr(QStringLiteral("quelvo-site: 服务器数据库 %1，%2 个数据库线程")
                 .arg(databaseName(config))
                 .arg(config.workers));
    printOut(QStringLiteral("quelvo-site: listening on http://%1:%2").arg(host).arg(*port));
    return endServing(workers, QCoreApplication::exec());
}

int runInitDb(const SiteConfig &config)
{
    auto connection = openSiteDatabase(config, true);
    if (!connection) {
        printErr(QStringLiteral("无法连接服务器数据库 %1：%2")
                     .arg(databaseName(config), maskSecrets(connection.error().message)));
        return 1;
    }
    const Result<void> applied = applySchema(*connection);
    if (!applied) {
        printErr(QStringLiteral("建表失败（%1）：%2")
                     .arg(databaseName(config), maskSecrets(applied.error().message)));
        return 1;
    }
    printOut(QStringLiteral("已在 %1 建立数据表。").arg(databaseName(config)));
    return 0;
}

int runAddUser(const SiteConfig &config, const QString &username, const QString &password)
{
    if (username.isEmpty() || password.isEmpty()) {
        printErr(QStringLiteral("用户名和密码都不能为空：quelvo-site add-user 用户名 密码"));
        return 2;
    }
    // Tikedit's own rule, so no account is made that its login would refuse to send or its name
    // box would change as it is typed.
    if (const auto refused = registrationCheckFailure(username, password)) {
        printErr(QStringLiteral("用户名【%1】不能用：%2请换一个名字。")
                     .arg(escapeControls(username), *refused));
        return 2;
    }
    auto connection = openSiteDatabase(config);
    if (!connection) {
        printErr(QStringLiteral("无法连接服务器数据库 %1：%2（新库请先运行 init-db）")
                     .arg(databaseName(config), maskSecrets(connection.error().message)));
        return 1;
    }
    const Result<AddUserOutcome> added
        = addUser(*connection, username, md5(password, 32), QDateTime::currentDateTime());
    if (!added) {
        printErr(QStringLiteral("无法添加用户：") + maskSecrets(added.error().message));
        return 1;
    }
    if (*added == AddUserOutcome::NameTaken) {
        printErr(QStringLiteral("用户【%1】已注册：请换一个名字。").arg(username));
        return 1;
    }
    printOut(QStringLiteral("已添加用户【%1】。").arg(username));
    return 0;
}

int runDigest(const QString &text)
{
    printOut(md5(text, 32));
    return 0;
}

int runKeyid(const SiteConfig &config)
{
    printOut(keyid(QDateTime::currentDateTime(), config.keyidConstant));
    return 0;
}

int runList(const SiteConfig &config, const QString &kind)
{
    QString wanted;
    if (kind == QLatin1String("notices"))
        wanted = QStringLiteral("addmantype");
    else if (kind == QLatin1String("uploads"))
        wanted = QStringLiteral("save2alltypeq12345");
    else if (!kind.isEmpty()) {
        printErr(QStringLiteral("未知的记录类别【%1】：请用 notices 或 uploads。")
                     .arg(escapeControls(kind)));
        return 2;
    }
    const Result<void> listed = recordFileOf(config).visit([&wanted](const Record &record) {
        if (wanted.isEmpty() || record.kind == wanted)
            printOut(formatRecord(record));
    });
    if (!listed) {
        printErr(listed.error().message);
        return 1;
    }
    return 0;
}
