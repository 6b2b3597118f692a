#include "data/website_client.h"

#include "data/settings.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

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
    QString base = baseUrl.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl url(base + pathAndQuery);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(qMax(0, timeoutMilliseconds));
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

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
