#include "data/website_send.h"

#include "data/settings.h"
#include "data/website_request.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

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
    const QUrl url = websiteUrl(baseUrl, pathAndQuery);
    if (url.isEmpty())
        return;

    QNetworkRequest request(url);
    request.setTransferTimeout(qMax(1, timeoutMilliseconds));
    QNetworkReply *reply = sendManager()->get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    waitForReply(*reply, ReplyWait::Sent, wireWaitMilliseconds);
}

void sendWithoutReply(const Settings &settings, const QString &pathAndQuery)
{
    sendWithoutReply(settings.websiteUrl, pathAndQuery, settings.httpTimeoutSeconds * 1000);
}
