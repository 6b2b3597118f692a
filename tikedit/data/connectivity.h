#pragma once

#include "data/database.h"

#include <QString>

#include <optional>

struct Settings;

// What the registration's connectivity test found.
struct ConnectivityResult
{
    bool reachable = false; // the server answered with at least one bank
    int errorNumber = 0; // number of the last error met in the steps, 0 if none
    int bankCount = 0; // rows in alltype (0 when the query failed)
    std::optional<Connection> server; // the server connection, open when it could be opened

    // The failure message with errorNumber and bankCount (meaningful when !reachable).
    QString failureMessage() const;
};

// "【Quelvo】 尝试连接服务器失败(" number [数据库无法连接|磁盘或网络错误] " 题库" count
// ")，建议尝试连接另一个地址的服务器，请重试一下登录。"
QString connectivityFailureMessage(int errorNumber, int bankCount);

// Opens the local database (only for its error), opens the server at address with the
// connectivity time-out and counts alltype; every step runs even after a failed one.
ConnectivityResult testConnectivity(const Settings &settings, const QString &address);
