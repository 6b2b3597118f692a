#include "data/website_client.h"

#include "data/settings.h"
#include "data/website_request.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>

#include <memory>

namespace {

// A reply counts when the server answered with a status line, even an error page: callers
// read the body whatever the status. Failures below the HTTP level (refused, reset, timed
// out, proxy) leave nothing to read.
bool serverAnswered(const QNetworkReply &reply)
{
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return false;
    const QNetworkReply::NetworkError error = reply.error();
    return error == QNetworkReply::NoError || error >= QNetworkReply::ContentAccessDenied;
}

} // namespace

QString fetch(const QString &baseUrl, const QString &pathAndQuery, int timeoutMilliseconds)
{
    const QUrl url = websiteUrl(baseUrl, pathAndQuery);
    if (url.isEmpty())
        return {};

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    waitForReply(*reply, ReplyWait::Finished, timeoutMilliseconds);

    if (!reply->isFinished()) {
        reply->abort();
        return {};
    }
    if (!serverAnswered(*reply))
        return {};
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder.decode(reply->readAll());
}

QString fetch(const Settings &settings, const QString &pathAndQuery)
{
    return fetch(settings.websiteUrl, pathAndQuery, settings.httpTimeoutSeconds * 1000);
}
