#include "test_keyids.h"

#include "signin/keyid.h"

#include <QDateTime>

QString currentKeyid(int offsetSeconds, const QString &constant)
{
    return keyid(QDateTime::currentDateTime().addSecs(offsetSeconds), constant);
}

QString rejectedKeyid(int offsetSeconds)
{
    const QDateTime now = QDateTime::currentDateTime();
    const int step = offsetSeconds > 0 ? 1 : -1;
    for (int shift = 0;; shift += step) {
        const QString candidate = keyid(now.addSecs(offsetSeconds + shift), kTestKeyidConstant);
        bool collides = false;
        for (int k = -420; k <= 420 && !collides; ++k)
            collides = keyid(now.addSecs(k), kTestKeyidConstant) == candidate;
        if (!collides)
            return candidate;
    }
}
