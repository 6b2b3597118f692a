#include "data/users_table.h"

QString userMatch()
{
    return likeExact(QStringLiteral("username"));
}

Result<std::optional<Row>> selectUser(
    Connection &connection, const QString &columns, const QString &username)
{
    return selectFirstRow(connection,
        QStringLiteral("select %1 from users where %2").arg(columns, userMatch()),
        { escapeLike(username) });
}
