#include "site_routes.h"

#include "login_check.h"
#include "query_values.h"
#include "records.h"
#include "site_config.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QTextStream>

namespace {

QHttpServerResponse textReply(const QString &text)
{
    return QHttpServerResponse(QByteArrayLiteral("text/plain; charset=utf-8"), text.toUtf8());
}

QueryValues requestValues(const QHttpServerRequest &request)
{
    return decodeQuery(request.url().query(QUrl::FullyEncoded).toUtf8());
}

// One line per request on stderr; names and outcomes only, never digests or keyids.
void logRequest(const QString &page, const QString &outcome)
{
    QTextStream(stderr) << page << QLatin1Char(' ') << outcome << Qt::endl;
}

LoginCheck checkAccountOf(const SiteConfig &config, const QueryValues &values)
{
    return checkLogin(config, queryValue(values, QStringLiteral("username")),
        queryValue(values, QStringLiteral("userpass")), queryValue(values, QStringLiteral("keyid")),
        QDateTime::currentDateTime());
}

QString databaseDetail(const LoginCheck &check)
{
    return check.verdict == LoginVerdict::DatabaseDown
        ? QStringLiteral(" (") + check.detail + QLatin1Char(')')
        : QString();
}

QHttpServerResponse login(const SiteConfig &config, const QHttpServerRequest &request)
{
    const QueryValues values = requestValues(request);
    const LoginCheck check = checkAccountOf(config, values);
    logRequest(QStringLiteral("login"),
        queryValue(values, QStringLiteral("username")) + QStringLiteral(" -> ")
            + verdictName(check.verdict) + databaseDetail(check));
    return textReply(loginReply(config, check));
}

QHttpServerResponse bankNotice(const SiteConfig &config, const QHttpServerRequest &request)
{
    const QueryValues values = requestValues(request);
    const LoginCheck check = checkAccountOf(config, values);
    Record record { QDateTime::currentDateTime(), QStringLiteral("addmantype"), {},
        verdictName(check.verdict) };
    for (const auto &pair : values) {
        if (pair.first != QLatin1String("userpass"))
            record.values.append(pair);
    }
    const QString bank = queryValue(values, QStringLiteral("mantype"));
    logRequest(QStringLiteral("addmantype"),
        bank + QStringLiteral(" -> ") + record.check + databaseDetail(check));
    const Result<void> written = appendRecord(config.recordsFile, record);
    if (!written) {
        logRequest(QStringLiteral("addmantype"), written.error().message);
        return textReply(QStringLiteral("题库通知未能记录：") + written.error().message);
    }
    return textReply(QStringLiteral("已记录题库通知【%1】").arg(bank));
}

QHttpServerResponse statisticsUpload(const SiteConfig &config, const QHttpServerRequest &request)
{
    const QueryValues values = requestValues(request);
    const QString payload = queryValue(values, QStringLiteral("alltxt"));
    if (payload.isEmpty()) {
        logRequest(QStringLiteral("save2alltypeq12345"), QStringLiteral("no alltxt"));
        return textReply(QStringLiteral("没有收到统计数据：请求缺少 alltxt。"));
    }
    const qsizetype banks = payload.split(QLatin1Char('|'), Qt::SkipEmptyParts).size();
    logRequest(QStringLiteral("save2alltypeq12345"), QString::number(banks));
    const Result<void> written = appendRecord(config.recordsFile,
        { QDateTime::currentDateTime(), QStringLiteral("save2alltypeq12345"), values, {} });
    if (!written) {
        logRequest(QStringLiteral("save2alltypeq12345"), written.error().message);
        return textReply(QStringLiteral("统计数据未能记录：") + written.error().message);
    }
    return textReply(QStringLiteral("已收到%1个题库的统计数据。").arg(banks));
}

} // namespace

void installRoutes(QHttpServer &server, const SiteConfig &config)
{
    server.route(QStringLiteral("/ag2/login\\.asp"),
        [&config](const QHttpServerRequest &request) { return login(config, request); });
    server.route(QStringLiteral("/ag2/addmantype\\.asp"),
        [&config](const QHttpServerRequest &request) { return bankNotice(config, request); });
    server.route(QStringLiteral("/ag2/save2alltypeq12345\\.asp"),
        [&config](const QHttpServerRequest &request) { return statisticsUpload(config, request); });
}
