#include "data/website_request.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>

QUrl websiteUrl(const QString &baseUrl, const QString &pathAndQuery)
{
    QString base = baseUrl.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl url(base + pathAndQuery);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

void waitForReply(QNetworkReply &reply, ReplyWait until, int milliseconds)
{
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (until == ReplyWait::Sent)
        QObject::connect(&reply, &QNetworkReply::requestSent, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(qMax(0, milliseconds));
    if (!reply.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}
