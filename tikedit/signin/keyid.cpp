#include "signin/keyid.h"

#include "signin/md5.h"

QString keyid(const QDateTime &now, const QString &checkConstant)
{
    const QDate date = now.date();
    const QTime time = now.time();
    const QString seed = QString::number(date.year()) + QString::number(time.minute())
        + QString::number(time.second()) + checkConstant;
    return md5(seed, 32).left(31) + QString::number(date.month() % 10);
}
