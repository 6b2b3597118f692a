#include "admin_commands.h"

#include "data/schema.h"
#include "records.h"
#include "server_database.h"
#include "signin/keyid.h"
#include "signin/md5.h"
#include "site_config.h"
#include "site_routes.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QHttpServer>
#include <QRegularExpression>
#include <QTextStream>

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// The database named for messages, with whatever follows PWD= masked: a template may hold the
// password itself instead of {pwd}.
QString databaseName(const SiteConfig &config)
{
    static const QRegularExpression password(
        QStringLiteral("(PWD=)[^;]*"), QRegularExpression::CaseInsensitiveOption);
    QString shown = config.databaseTemplate;
    shown.replace(password, QStringLiteral("\\1***"));
    return shown + QStringLiteral(" @ ") + config.databaseAddress;
}

} // namespace

int runServe(const SiteConfig &config)
{
    QHostAddress address;
    if (!address.setAddress(config.listenAddress)) {
        err() << QStringLiteral("监听地址【%1】无效：请在 %2 的 [listen] address 填写 IP 地址。")
                     .arg(config.listenAddress, config.configPath)
              << Qt::endl;
        return 1;
    }
    QHttpServer server;
    installRoutes(server, config);
    const quint16 port = server.listen(address, static_cast<quint16>(config.port));
    if (port == 0) {
        err() << QStringLiteral("无法在 %1:%2 监听：端口可能已被占用，请换一个端口。")
                     .arg(config.listenAddress)
                     .arg(config.port)
              << Qt::endl;
        return 1;
    }
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
        ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
        : address.toString();
    out() << QStringLiteral("quelvo-site: listening on http://%1:%2").arg(host).arg(port)
          << Qt::endl;
    return QCoreApplication::exec();
}

int runInitDb(const SiteConfig &config)
{
    auto connection = openSiteDatabase(config, true);
    if (!connection) {
        err() << QStringLiteral("无法连接服务器数据库 %1：%2")
                     .arg(databaseName(config), connection.error().message)
              << Qt::endl;
        return 1;
    }
    const Result<void> applied = applySchema(*connection);
    if (!applied) {
        err() << QStringLiteral("建表失败（%1）：%2")
                     .arg(databaseName(config), applied.error().message)
              << Qt::endl;
        return 1;
    }
    out() << QStringLiteral("已在 %1 建立数据表。").arg(databaseName(config)) << Qt::endl;
    return 0;
}

int runAddUser(const SiteConfig &config, const QString &username, const QString &password)
{
    if (username.isEmpty() || password.isEmpty()) {
        err() << QStringLiteral("用户名和密码都不能为空：quelvo-site add-user 用户名 密码")
              << Qt::endl;
        return 2;
    }
    auto connection = openSiteDatabase(config);
    if (!connection) {
        err() << QStringLiteral("无法连接服务器数据库 %1：%2（新库请先运行 init-db）")
                     .arg(databaseName(config), connection.error().message)
              << Qt::endl;
        return 1;
    }
    const Result<void> added
        = addUser(*connection, username, md5(password, 32), QDateTime::currentDateTime());
    if (!added) {
        err() << QStringLiteral("无法添加用户：") << added.error().message << Qt::endl;
        return 1;
    }
    out() << QStringLiteral("已添加用户【%1】。").arg(username) << Qt::endl;
    return 0;
}

int runDigest(const QString &text)
{
    out() << md5(text, 32) << Qt::endl;
    return 0;
}

int runKeyid(const SiteConfig &config)
{
    out() << keyid(QDateTime::currentDateTime(), config.keyidConstant) << Qt::endl;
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
        err() << QStringLiteral("未知的记录类别【%1】：请用 notices 或 uploads。").arg(kind)
              << Qt::endl;
        return 2;
    }
    const auto records = readRecords(config.recordsFile);
    if (!records) {
        err() << records.error().message << Qt::endl;
        return 1;
    }
    for (const Record &record : *records) {
        if (wanted.isEmpty() || record.kind == wanted)
            out() << formatRecord(record) << Qt::endl;
    }
    return 0;
}
