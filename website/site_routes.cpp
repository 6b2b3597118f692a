#include "site_routes.h"

#include "escaped_text.h"
#include "login_check.h"
#include "query_values.h"
#include "site_config.h"
#include "site_database.h"
#include "site_log.h"

#include <QDateTime>

#include <chrono>

namespace {

const QString kLoginPage = QStringLiteral("login");
const QString kNoticePage = QStringLiteral("addmantype");
const QString kUploadPage = QStringLiteral("save2alltypeq12345");

HttpReply textReply(const QString &text)
{
    return { 200, text.toUtf8() };
}

LoginRequest loginRequestOf(const QueryValues &values)
{
    return { queryValue(values, QStringLiteral("username")),
        queryValue(values, QStringLiteral("userpass")),
        queryValue(values, QStringLiteral("keyid")) };
}

QString databaseDetail(const LoginCheck &check)
{
    return check.verdict == LoginVerdict::DatabaseDown
        ? QStringLiteral(" (") + escapeControls(check.detail) + QLatin1Char(')')
        : QString();
}

// The values worth keeping: a password digest or a keyid says nothing later and is not stored.
QueryValues recordedValues(const QueryValues &values)
{
    QueryValues kept;
    for (const auto &pair : values) {
        if (pair.first != QLatin1String("userpass") && pair.first != QLatin1String("keyid"))
            kept.append(pair);
    }
    return kept;
}

Result<AccountFacts> readFacts(SiteDatabase &database, const QString &username)
{
    return database.run<AccountFacts>(
        [&username](Connection &connection) { return readAccountFacts(connection, username); });
}

} // namespace

SiteRoutes::SiteRoutes(const SiteConfig &config)
    : m_config(config)
    , m_keyids(config.keyidConstant, config.keyidToleranceMinutes)
    , m_records(recordFileOf(config))
{ }

RouteOutcome SiteRoutes::route(const QString &path, const QByteArray &query)
{
    if (path == QLatin1String("/ag2/login.asp"))
        return login(query);
    if (path == QLatin1String("/ag2/addmantype.asp"))
        return bankNotice(query);
    if (path == QLatin1String("/ag2/save2alltypeq12345.asp"))
        return statisticsUpload(query);
    return { HttpReply { 404, {} }, {} };
}

RouteOutcome SiteRoutes::afterAccountCheck(const LoginRequest &request, const QDateTime &now,
    const std::function<HttpReply(const LoginCheck &)> &finish) const
{
    if (const auto decided = checkBeforeDatabase(m_config, m_keyids, request, now))
        return { finish(*decided), {} };
    // A request that waited its whole bound for a worker (every worker held up by a database
    // that does not answer) is told so at once instead of waiting a second bound.
    const auto queued = std::chrono::steady_clock::now();
    return { std::nullopt, [this, request, finish, queued](SiteDatabase &database) {
                const auto waited = std::chrono::steady_clock::now() - queued;
                if (waited >= std::chrono::seconds(m_config.statementTimeoutSeconds))
                    return finish(checkAgainstDatabase(m_config, request.userpass,
                        Error { kErrorNetwork,
                            QStringLiteral("waited %1 s for a database worker")
                                .arg(std::chrono::duration_cast<std::chrono::seconds>(waited)
                                         .count()) }));
                return finish(checkAgainstDatabase(
                    m_config, request.userpass, readFacts(database, request.username)));
            } };
}

RouteOutcome SiteRoutes::login(const QByteArray &query)
{
    const LoginRequest request = loginRequestOf(decodeQuery(query));
    const auto finish = [this, name = nameForLog(request.username)](const LoginCheck &check) {
        logRequest(kLoginPage,
            name + QStringLiteral(" -> ") + verdictName(check.verdict) + databaseDetail(check));
        return textReply(loginReply(m_config, check));
    };
    return afterAccountCheck(request, QDateTime::currentDateTime(), finish);
}

RouteOutcome SiteRoutes::bankNotice(const QByteArray &query)
{
    const QueryValues values = decodeQuery(query);
    const LoginRequest request = loginRequestOf(values);
    const QString bank = queryValue(values, QStringLiteral("mantype"));
    const QDateTime now = QDateTime::currentDateTime();
    if (!m_keyids.accepts(request.keyid, now)) {
        logRequest(
            kNoticePage, escapeControls(bank) + QStringLiteral(" -> keyiderr, not recorded"));
        return { textReply(QStringLiteral("题库通知未记录：keyid 无效。")), {} };
    }
    const auto finish = [this, values, bank, now](const LoginCheck &check) {
        const Record record { now, kNoticePage, recordedValues(values),
            verdictName(check.verdict) };
        logRequest(kNoticePage,
            escapeControls(bank) + QStringLiteral(" -> ") + record.check + databaseDetail(check));
        const Result<void> written = m_records.append(record);
        if (!written) {
            logRequest(kNoticePage, escapeControls(written.error().message));
            return textReply(QStringLiteral("题库通知未能记录：") + written.error().message);
        }
        return textReply(QStringLiteral("已记录题库通知【%1】").arg(bank));
    };
    return afterAccountCheck(request, now, finish);
}

RouteOutcome SiteRoutes::statisticsUpload(const QByteArray &query)
{
    const QueryValues values = decodeQuery(query);
    const QString payload = queryValue(values, QStringLiteral("alltxt"));
    if (payload.isEmpty()) {
        logRequest(kUploadPage, QStringLiteral("no alltxt"));
        return { textReply(QStringLiteral("没有收到统计数据：请求缺少 alltxt。")), {} };
    }
    const QDateTime now = QDateTime::currentDateTime();
    if (!m_keyids.accepts(queryValue(values, QStringLiteral("keyid")), now)) {
        logRequest(kUploadPage, QStringLiteral("keyiderr, not recorded"));
        return { textReply(QStringLiteral("统计数据未记录：请求缺少有效的 keyid。")), {} };
    }
    const qsizetype banks = payload.split(QLatin1Char('|'), Qt::SkipEmptyParts).size();
    logRequest(kUploadPage, QString::number(banks));
    const Result<void> written = m_records.append({ now, kUploadPage, recordedValues(values), {} });
    if (!written) {
        logRequest(kUploadPage, escapeControls(written.error().message));
        return { textReply(QStringLiteral("统计数据未能记录：") + written.error().message), {} };
    }
    return { textReply(QStringLiteral("已收到%1个题库的统计数据。").arg(banks)), {} };
}
