#include "data/website_send.h"

#include "data/settings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {

// One manager for every send of the run, so replies can outlive the command that sent them;
// the application owns it and ends it with itself.
QNetworkAccessManager *sendManager()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return manager;
}

} // namespace

void sendWithoutReply(const QString &baseUrl, const QString &pathAndQuery, int timeoutMilliseconds,
    int wireWaitMilliseconds)
{
    QString base = baseUrl.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl url(base + pathAndQuery);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;

    QNetworkRequest request(url);
    request.setTransferTimeout(qMax(1, timeoutMilliseconds));
    QNetworkReply *reply = sendManager()->get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::requestSent, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(qMax(0, wireWaitMilliseconds));
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void sendWithoutReply(const Settings &settings, const QString &pathAndQuery)
{
    sendWithoutReply(settings.websiteUrl, pathAndQuery, settings.httpTimeoutSeconds * 1000);
}
