#include "data/pair_withdrawal.h"

#include "data/query.h"
#include "data/server_session.h"

#include <QStringList>
#include <QVariantList>

QString withdrawServerRows(ServerSession &session, const Settings &settings, const QString &address,
    const ServerRows &rows)
{
    QStringList marks;
    QStringList ids;
    QVariantList binds;
    for (const qint64 id : rows.ids) {
        marks << QStringLiteral("?");
        ids << QString::number(id);
        binds << id;
    }
    // The table name is one of ours, never typed by a user.
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE id IN (%2)")
                            .arg(rows.table, marks.join(QStringLiteral(", ")));
    const Result<int> deleted = session.write<int>(
        settings, address, [&](Connection &server) { return execute(server, sql, binds); });
    if (deleted)
        return QStringLiteral("刚写入【服务器】的%1已撤回，两边都没有%1。").arg(rows.what);
    return QStringLiteral(
        "撤回【服务器】上刚写入的%1也失败了（错误码:%2，%3）。请让管理员删除服务器 "
        "%4 表中编号(id)为 %5 的行。")
        .arg(rows.what, errorNumberText(deleted.error().number), deleted.error().message,
            rows.table, ids.join(QStringLiteral("、")));
}
