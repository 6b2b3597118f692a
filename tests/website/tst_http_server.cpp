#include "database_workers.h"
#include "http_server.h"
#include "site_config.h"

#include "raw_http.h"

#include <QTemporaryDir>
#include <QTest>

// The HTTP side and its database workers in this process: database work is answered through a
// worker, and once the workers have stopped it is refused at once, so that no connection is
// left suspended for the library to find when it stops.
class TestHttpServer : public QObject
{
    Q_OBJECT

private slots:
    void databaseWorkAfterTheWorkersStoppedIsRefused();
};

void TestHttpServer::databaseWorkAfterTheWorkersStoppedIsRefused()
{
    QTemporaryDir dir;
    SiteConfig config;
    config.databaseTemplate = QStringLiteral("sqlite:{home}/missing.sqlite");
    config.databaseHome = dir.path();
    DatabaseWorkers workers(config, 1);
    HttpServer server(
        [](const QString &, const QByteArray &) {
            return RouteOutcome { std::nullopt, [](SiteDatabase &) {
                                     return HttpReply { 200, QByteArrayLiteral("worked") };
                                 } };
        },
        workers);
    const Result<quint16> port = server.listen({ QHostAddress(QHostAddress::LocalHost), 0 });
    QVERIFY(port.ok());
    const QByteArray request = QByteArrayLiteral("GET /ag2/login.asp HTTP/1.0\r\n\r\n");

    const RawExchange worked = exchangeRaw(*port, request, 10000);
    QCOMPARE(statusLines(worked.received), QList<QByteArray> { "HTTP/1.1 200 OK" });
    QVERIFY(worked.received.endsWith("worked"));

    QVERIFY(workers.stop());
    const RawExchange refused = exchangeRaw(*port, request, 10000);
    QCOMPARE(statusLines(refused.received).size(), 1);
    QVERIFY2(refused.received.startsWith("HTTP/1.1 503"), refused.received.constData());
    QVERIFY(refused.received.endsWith("网站正在停止，请稍后再试。"));
}

QTEST_GUILESS_MAIN(TestHttpServer)
#include "tst_http_server.moc"
