#include "sync/website_reply.h"

#include "data/settings.h"
#include "data/website_request.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>

#include <memory>

WebsiteReply fetchReply(
    const QString &baseUrl, const QString &pathAndQuery, int timeoutMilliseconds)
{
    const QUrl url = websiteUrl(baseUrl, pathAndQuery);
    if (url.isEmpty())
        return {};
    QNetworkAccessManager manager;
    const std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
    waitForReply(*reply, ReplyWait::Finished, timeoutMilliseconds);
    if (!reply->isFinished()) {
        reply->abort();
        return {};
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return {};
    QStringDecoder decoder(QStringDecoder::Utf8);
    return { status.toInt(), decoder.decode(reply->readAll()) };
}

WebsiteReply fetchReply(const Settings &settings, const QString &pathAndQuery)
{
    return fetchReply(settings.websiteUrl, pathAndQuery, settings.httpTimeoutSeconds * 1000);
}
