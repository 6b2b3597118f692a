#include "data/settings.h"
#include "data/website_client.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

namespace {

// A loopback listener that answers every request with fixed bytes, or never answers.
class RawListener : public QObject
{
public:
    explicit RawListener(QByteArray reply, bool answers = true)
        : m_reply(std::move(reply))
        , m_answers(answers)
    {
        connect(&m_server, &QTcpServer::newConnection, this, &RawListener::accept);
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    QString baseUrl() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }
    QByteArray lastRequest() const { return m_request; }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                m_request += socket->readAll();
                if (m_answers && m_request.contains("\r\n\r\n")) {
                    socket->write(m_reply);
                    socket->disconnectFromHost();
                }
            });
        }
    }

    QTcpServer m_server;
    QByteArray m_reply;
    QByteArray m_request;
    bool m_answers;
};

QByteArray httpReply(const QByteArray &status, const QByteArray &body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

class TestWebsiteClient : public QObject
{
    Q_OBJECT

private slots:
    void returnsTheBodyWhateverTheStatus_data();
    void returnsTheBodyWhateverTheStatus();
    void sendsAPlainGetOfBaseAndPath();
    void closedPortGivesEmptyText();
    void silentListenerGivesEmptyTextAfterTheTimeout();
    void unusableUrlGivesEmptyText_data();
    void unusableUrlGivesEmptyText();
    void settingsSupplyBaseAndTimeout();
};

void TestWebsiteClient::returnsTheBodyWhateverTheStatus_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("text");
    QTest::newRow("ok, UTF-8") << httpReply("200 OK", "loginok[ser1:1.2.3.4,1433]刷题")
                               << QString::fromUtf8("loginok[ser1:1.2.3.4,1433]刷题");
    QTest::newRow("byte order mark dropped")
        << httpReply("200 OK", "\xEF\xBB\xBFlogin") << QStringLiteral("login");
    QTest::newRow("error page") << httpReply("500 Internal Server Error", "出错了")
                                << QString::fromUtf8("出错了");
    QTest::newRow("not found, empty body") << httpReply("404 Not Found", "") << QString();
    QTest::newRow("not HTTP") << QByteArray("hello\r\n") << QString();
    QTest::newRow("cut short") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nlog")
                               << QString();
}

void TestWebsiteClient::returnsTheBodyWhateverTheStatus()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, text);
    RawListener listener(reply);
    QCOMPARE(fetch(listener.baseUrl(), QStringLiteral("/ag2/login.asp?username=a"), 5000), text);
}

void TestWebsiteClient::sendsAPlainGetOfBaseAndPath()
{
    RawListener listener(httpReply("200 OK", "x"));
    QCOMPARE(fetch(listener.baseUrl() + QStringLiteral("/"),
                 QStringLiteral("/ag2/addmantype.asp?mantype=C%2B%2B%20%26%20%E6%95%B0%231&u=|a,1"),
                 5000),
        QStringLiteral("x"));
    QVERIFY2(listener.lastRequest().startsWith(
                 "GET /ag2/addmantype.asp?mantype=C%2B%2B%20%26%20%E6%95%B0%231&u="),
        listener.lastRequest().constData());
}

void TestWebsiteClient::closedPortGivesEmptyText()
{
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    QCOMPARE(fetch(QStringLiteral("http://127.0.0.1:%1").arg(port),
                 QStringLiteral("/ag2/login.asp"), 5000),
        QString());
}

void TestWebsiteClient::silentListenerGivesEmptyTextAfterTheTimeout()
{
    RawListener listener(QByteArray(), false);
    // Other events keep flowing while the fetch waits, as a window keeps painting.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticker.start(10);
    QCOMPARE(fetch(listener.baseUrl(), QStringLiteral("/ag2/login.asp"), 300), QString());
    QVERIFY(listener.lastRequest().startsWith("GET /ag2/login.asp"));
    QVERIFY(ticks > 0);
}

void TestWebsiteClient::unusableUrlGivesEmptyText_data()
{
    QTest::addColumn<QString>("base");
    QTest::newRow("empty") << QString();
    QTest::newRow("no scheme") << QStringLiteral("127.0.0.1:1");
    QTest::newRow("other scheme") << QStringLiteral("ftp://127.0.0.1");
    QTest::newRow("unknown host") << QStringLiteral("http://no-such-host.invalid");
}

void TestWebsiteClient::unusableUrlGivesEmptyText()
{
    QFETCH(QString, base);
    QCOMPARE(fetch(base, QStringLiteral("/ag2/login.asp"), 5000), QString());
}

void TestWebsiteClient::settingsSupplyBaseAndTimeout()
{
    RawListener listener(httpReply("200 OK", "loginok"));
    Settings settings;
    settings.websiteUrl = listener.baseUrl();
    QCOMPARE(fetch(settings, QStringLiteral("/ag2/login.asp")), QStringLiteral("loginok"));
}

QTEST_GUILESS_MAIN(TestWebsiteClient)
#include "tst_website_client.moc"
