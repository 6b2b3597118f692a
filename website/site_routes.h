#pragma once

#include "http_reply.h"
#include "keyid_window.h"
#include "records.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

struct LoginCheck;
struct LoginRequest;
struct SiteConfig;

// The three pages Tikedit calls: /ag2/login.asp, /ag2/addmantype.asp and
// /ag2/save2alltypeq12345.asp; any other path is 404. Whatever can be decided without the
// database (empty name or password, keyid, the service closed by the INI file, uploads) is
// answered at once; the rest becomes work for a database worker. Only requests with an
// accepted keyid are recorded. route() may be called from several threads at once.
class SiteRoutes
{
public:
    // config must outlive the routes.
    explicit SiteRoutes(const SiteConfig &config);
    Q_DISABLE_COPY(SiteRoutes)

    RouteOutcome route(const QString &path, const QByteArray &query);

private:
    // finish(the account check of request): at once when the check needs no database, else on
    // a database worker.
    RouteOutcome afterAccountCheck(const LoginRequest &request, const QDateTime &now,
        const std::function<HttpReply(const LoginCheck &)> &finish) const;
    RouteOutcome login(const QByteArray &query);
    RouteOutcome bankNotice(const QByteArray &query);
    RouteOutcome statisticsUpload(const QByteArray &query);

    const SiteConfig &m_config;
    KeyidWindow m_keyids;
    RecordFile m_records;
};
