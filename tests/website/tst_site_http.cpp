#include "data/website_client.h"
#include "raw_http.h"
#include "site_process.h"

#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const int kWait = 5000;

QByteArray loginLine(const char *version)
{
    return QByteArrayLiteral("GET /ag2/login.asp?username=x ") + version + "\r\n";
}

} // namespace

// quelvo-site as HTTP clients other than Tikedit see it: standard tools, proxies, broken and
// idle clients. The site's own database is never reached here: every request is decided
// before it (an empty password, a missing name).
class TestSiteHttp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void http10AndConnectionCloseAreAnsweredAndClosed_data();
    void http10AndConnectionCloseAreAnsweredAndClosed();
    void http11KeepsTheConnectionForTheNextRequest();
    void headGetsHeadersWithoutTheBody();
    void otherMethodsGet405_data();
    void otherMethodsGet405();
    void malformedRequestsAreRefusedAndClosed_data();
    void malformedRequestsAreRefusedAndClosed();
    void silentAndDribblingConnectionsAreClosedAfterTheIdleTimeout_data();
    void silentAndDribblingConnectionsAreClosedAfterTheIdleTimeout();
    void idleClientsAtTheLimitDelayANewOneOnlyUntilTheyTimeOut();

private:
    QString writeIni(const QString &name, const QString &listen);

    QTemporaryDir m_dir;
    SiteProcess m_site;
    quint16 m_port = 0;
};

QString TestSiteHttp::writeIni(const QString &name, const QString &listen)
{
    const QString path = m_dir.filePath(name);
    if (!writeTextFile(path,
            QStringLiteral("[database]\ntemplate=sqlite:{home}/none.sqlite\n[listen]\n") + listen))
        return {};
    return path;
}

void TestSiteHttp::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(m_site.start(writeIni(QStringLiteral("site.ini"), {})), qPrintable(m_site.error()));
    m_port = portOf(m_site.baseUrl());
}

void TestSiteHttp::http10AndConnectionCloseAreAnsweredAndClosed_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("HTTP/1.0") << loginLine("HTTP/1.0") + "\r\n";
    QTest::newRow("HTTP/1.0 with a host") << loginLine("HTTP/1.0") + "Host: a\r\n\r\n";
    QTest::newRow("Connection: close")
        << loginLine("HTTP/1.1") + "Host: a\r\nConnection: close\r\n\r\n";
    QTest::newRow("Connection: Close, mixed case")
        << loginLine("HTTP/1.1") + "Host: a\r\nconnection: Close\r\n\r\n";
}

void TestSiteHttp::http10AndConnectionCloseAreAnsweredAndClosed()
{
    QFETCH(QByteArray, request);
    const RawExchange exchange = exchangeRaw(m_port, request, kWait);
    QVERIFY2(exchange.closedByServer, exchange.received.constData());
    QCOMPARE(statusLines(exchange.received).value(0), QByteArrayLiteral("HTTP/1.1 200 OK"));
    QVERIFY(exchange.received.endsWith("\r\n\r\nloginerr-nopass"));
}

void TestSiteHttp::http11KeepsTheConnectionForTheNextRequest()
{
    const QByteArray request = loginLine("HTTP/1.1") + "Host: a\r\n\r\n";
    const RawExchange exchange = exchangeRaw(m_port, request + request, 1000);
    QVERIFY2(!exchange.closedByServer, exchange.received.constData());
    QCOMPARE(statusLines(exchange.received).size(), 2);
    QCOMPARE(exchange.received.count("loginerr-nopass"), 2);
}

void TestSiteHttp::headGetsHeadersWithoutTheBody()
{
    // On a kept connection a body after HEAD would be read as the start of the next reply.
    const RawExchange exchange = exchangeRaw(m_port,
        "HEAD /ag2/login.asp?username=x HTTP/1.1\r\nHost: a\r\n\r\n"
        "GET /ag2/login.asp HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n",
        kWait);
    QVERIFY(exchange.closedByServer);
    QCOMPARE(statusLines(exchange.received).size(), 2);
    QVERIFY2(!exchange.received.contains("loginerr-nopass"), exchange.received.constData());
    QVERIFY(exchange.received.contains("Content-Length: 15\r\n"));
    QVERIFY(exchange.received.endsWith("\r\n\r\nloginerr-noname"));
}

void TestSiteHttp::otherMethodsGet405_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("POST with a body")
        << QByteArrayLiteral("POST /ag2/login.asp HTTP/1.1\r\nHost: a\r\nContent-Length: 5\r\n"
                             "\r\nx=abc");
    QTest::newRow("DELETE") << QByteArrayLiteral(
        "DELETE /ag2/login.asp HTTP/1.1\r\nHost: a\r\n\r\n");
    QTest::newRow("PUT to an unknown page")
        << QByteArrayLiteral("PUT /other HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\n\r\n");
    QTest::newRow("OPTIONS") << QByteArrayLiteral("OPTIONS * HTTP/1.1\r\nHost: a\r\n\r\n");
}

void TestSiteHttp::otherMethodsGet405()
{
    QFETCH(QByteArray, request);
    const RawExchange exchange = exchangeRaw(m_port, request, kWait);
    QCOMPARE(statusLines(exchange.received),
        QList<QByteArray> { QByteArrayLiteral("HTTP/1.1 405 Method Not Allowed") });
    QVERIFY(exchange.received.contains("\r\nAllow: GET, HEAD\r\n"));
    QVERIFY(exchange.closedByServer);
    QVERIFY(!exchange.received.contains("login"));
}

void TestSiteHttp::malformedRequestsAreRefusedAndClosed_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("status");
    QTest::newRow("broken chunked body")
        << QByteArrayLiteral("GET /ag2/login.asp HTTP/1.1\r\nHost: a\r\n"
                             "Transfer-Encoding: chunked\r\n\r\nZZZ\r\nabc\r\n")
        << QByteArrayLiteral("HTTP/1.1 400 Bad Request");
    QTest::newRow("request line without version") << QByteArrayLiteral("GET /ag2/login.asp\r\n\r\n")
                                                  << QByteArrayLiteral("HTTP/1.1 400 Bad Request");
    QTest::newRow("header line without colon")
        << QByteArrayLiteral("GET /ag2/login.asp HTTP/1.1\r\nHost: a\r\nno colon\r\n\r\n")
        << QByteArrayLiteral("HTTP/1.1 400 Bad Request");
    QTest::newRow("unknown HTTP version")
        << QByteArrayLiteral("GET /ag2/login.asp HTTP/7.0\r\nHost: a\r\n\r\n")
        << QByteArrayLiteral("HTTP/1.1 505 HTTP Version Not Supported");
    QTest::newRow("words that are not HTTP") << QByteArrayLiteral("\x16\x03\x01 hello\r\n\r\n")
                                             << QByteArrayLiteral("HTTP/1.1 400 Bad Request");
    // A line the library cannot split into method, path and version (a TLS hello sent to the
    // plain port) is dropped without a reply.
    QTest::newRow("one word") << QByteArrayLiteral("\x16\x03\x01\x02\xa5\x01\r\n\r\n")
                              << QByteArray();
}

void TestSiteHttp::malformedRequestsAreRefusedAndClosed()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, status);
    // Far below the idle time-out (30 s): a close within the wait is the refusal, not the timer.
    const RawExchange exchange = exchangeRaw(m_port, request, kWait);
    QVERIFY2(exchange.closedByServer, exchange.received.constData());
    QCOMPARE(statusLines(exchange.received).value(0), status);
    QVERIFY(!exchange.received.contains("login"));
    QCOMPARE(fetch(m_site.baseUrl(), QStringLiteral("/ag2/login.asp"), kWait),
        QStringLiteral("loginerr-noname"));
}

void TestSiteHttp::silentAndDribblingConnectionsAreClosedAfterTheIdleTimeout_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("nothing sent") << QByteArray();
    QTest::newRow("blank lines only") << QByteArrayLiteral("\r\n\r\n");
    QTest::newRow("headers never finished")
        << QByteArrayLiteral("GET /ag2/login.asp HTTP/1.1\r\nHost: a\r\n");
    QTest::newRow("kept alive after a reply") << loginLine("HTTP/1.1") + "Host: a\r\n\r\n";
}

void TestSiteHttp::silentAndDribblingConnectionsAreClosedAfterTheIdleTimeout()
{
    QFETCH(QByteArray, request);
    SiteProcess site;
    QVERIFY2(site.start(
                 writeIni(QStringLiteral("idle.ini"), QStringLiteral("idle_timeout_seconds=1\n"))),
        qPrintable(site.error()));
    const RawExchange exchange = exchangeRaw(portOf(site.baseUrl()), request, kWait);
    QVERIFY(exchange.closedByServer);
}

void TestSiteHttp::idleClientsAtTheLimitDelayANewOneOnlyUntilTheyTimeOut()
{
    SiteProcess site;
    QVERIFY2(site.start(writeIni(QStringLiteral("limit.ini"),
                 QStringLiteral("idle_timeout_seconds=1\nmax_connections=2\n"))),
        qPrintable(site.error()));
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < 2; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QStringLiteral("127.0.0.1"), portOf(site.baseUrl()));
        QVERIFY(idle.back()->waitForConnected(kWait));
    }
    QTest::qWait(200);
    QCOMPARE(fetch(site.baseUrl(), QStringLiteral("/ag2/login.asp"), 10000),
        QStringLiteral("loginerr-noname"));
    // The new client was served only once an idle one had been closed by the site, which gave
    // its place; the other goes at its own time-out (each HTTP thread has its own share of
    // the limit, so it may be a moment later on a busy machine).
    int closed = 0;
    for (const auto &socket : idle)
        closed += socket->state() == QAbstractSocket::UnconnectedState
                || socket->waitForDisconnected(100)
            ? 1
            : 0;
    QVERIFY(closed >= 1);
    for (const auto &socket : idle)
        QVERIFY(socket->state() == QAbstractSocket::UnconnectedState
            || socket->waitForDisconnected(kWait));
}

QTEST_GUILESS_MAIN(TestSiteHttp)
#include "tst_site_http.moc"
