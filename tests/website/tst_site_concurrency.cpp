#include "data/database.h"
#include "data/query.h"
#include "postgres_fixture.h"
#include "raw_http.h"
#include "signin/keyid.h"
#include "signin/md5.h"
#include "signin/utf8_encode.h"
#include "site_process.h"

#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QString kConstant = QStringLiteral("5064");
const QString kUser = QStringLiteral("张三");
const QString kPassword = QStringLiteral("口令");
const int kLogins = 16;
const int kWait = 15000;

QByteArray request(const QString &pathAndQuery)
{
    return QByteArrayLiteral("GET ") + pathAndQuery.toUtf8()
        + QByteArrayLiteral(" HTTP/1.0\r\n\r\n");
}

QString currentKeyid()
{
    return keyid(QDateTime::currentDateTime(), kConstant);
}

QString loginQuery(const QString &proof)
{
    return QStringLiteral("/ag2/login.asp?username=") + encodeQueryValue(kUser)
        + QStringLiteral("&userpass=") + md5(kPassword, 32) + QStringLiteral("&keyid=") + proof;
}

QByteArray bodyOf(const QByteArray &received)
{
    return received.mid(received.indexOf("\r\n\r\n") + 4);
}

// Logins sent at once, each on its own connection, answered whenever the site gets to them.
class PendingLogins
{
public:
    bool send(quint16 port, const QByteArray &login)
    {
        for (int i = 0; i < kLogins; ++i) {
            m_sockets.push_back(std::make_unique<QTcpSocket>());
            m_sockets.back()->connectToHost(QStringLiteral("127.0.0.1"), port);
            if (!m_sockets.back()->waitForConnected(kWait))
                return false;
            m_sockets.back()->write(login);
            m_sockets.back()->waitForBytesWritten(kWait);
        }
        return true;
    }

    int answered()
    {
        QTest::qWait(100);
        int count = 0;
        for (const auto &socket : m_sockets)
            count += socket->bytesAvailable() > 0 ? 1 : 0;
        return count;
    }

    // The reply bodies once every login is answered (HTTP/1.0: the site closes each).
    QList<QByteArray> bodies()
    {
        QList<QByteArray> result;
        for (const auto &socket : m_sockets) {
            QByteArray received;
            while (socket->state() == QAbstractSocket::ConnectedState
                && socket->waitForReadyRead(kWait))
                received += socket->readAll();
            received += socket->readAll();
            result.append(bodyOf(received));
        }
        return result;
    }

private:
    std::vector<std::unique_ptr<QTcpSocket>> m_sockets;
};

} // namespace

// Database work waits on its own workers, each call bounded: a locked table makes the logins
// that need it fail within the bound with the site's "database unreachable" reply (and a line in
// its log), while requests that need no database are answered meanwhile; once the lock is gone
// logins succeed again.
class TestSiteConcurrency : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lockedSqliteBoundsTheLogins();
    void lockedPostgresTableBoundsTheLogins();

private:
    void boundsTheLogins(
        const QString &ini, const std::function<bool()> &lock, const std::function<bool()> &unlock);
    QString writeIni(const QString &name, const QString &database);

    QTemporaryDir m_dir;
    PostgresFixture m_pg;
};

QString TestSiteConcurrency::writeIni(const QString &name, const QString &database)
{
    const QString path = m_dir.filePath(name);
    return writeTextFile(path,
               QStringLiteral("[database]\n") + database
                   + QStringLiteral("workers=4\nstatement_timeout_seconds=2\n"
                                    "[keyid]\nconstant=5064\n"))
        ? path
        : QString();
}

void TestSiteConcurrency::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestSiteConcurrency::boundsTheLogins(
    const QString &ini, const std::function<bool()> &lock, const std::function<bool()> &unlock)
{
    QVERIFY(runSiteCommand({ QStringLiteral("init-db"), QStringLiteral("--config"), ini }).exitCode
        == 0);
    const SiteCommand add = runSiteCommand(
        { QStringLiteral("add-user"), kUser, kPassword, QStringLiteral("--config"), ini });
    QVERIFY2(add.exitCode == 0, qPrintable(add.err));
    SiteProcess site;
    QVERIFY2(site.start(ini), qPrintable(site.error()));
    const quint16 port = portOf(site.baseUrl());

    QVERIFY(lock());
    PendingLogins logins;
    QVERIFY(logins.send(port, request(loginQuery(currentKeyid()))));
    const RawExchange upload = exchangeRaw(port,
        request(QStringLiteral("/ag2/save2alltypeq12345.asp?alltxt=|A,1,0,0,0,0&keyid=")
            + currentKeyid()),
        kWait);
    const RawExchange junk = exchangeRaw(port, request(loginQuery(QStringLiteral("x"))), kWait);
    QCOMPARE(bodyOf(upload.received), QStringLiteral("已收到1个题库的统计数据。").toUtf8());
    QCOMPARE(bodyOf(junk.received), QByteArrayLiteral("loginerr-keyiderr"));
    // Answered while every login still waits for the lock.
    QCOMPARE(logins.answered(), 0);

    // With the lock still held: four workers, 16 logins, a 2 s bound each.
    const QList<QByteArray> bodies = logins.bodies();
    QCOMPARE(bodies.size(), kLogins);
    for (const QByteArray &body : bodies)
        QCOMPARE(QString::fromUtf8(body),
            QStringLiteral("login【网站暂时无法连接题库服务器】请稍后再试。"));
    QVERIFY(unlock());
    const RawExchange after = exchangeRaw(port, request(loginQuery(currentKeyid())), kWait);
    QVERIFY2(bodyOf(after.received).startsWith("loginok"), after.received.constData());
    const QString log = site.stopAndReadLog();
    QCOMPARE(log.count(QStringLiteral("张三 -> dberr")), kLogins);
}

void TestSiteConcurrency::lockedSqliteBoundsTheLogins()
{
    const QString ini = writeIni(
        QStringLiteral("sqlite.ini"), QStringLiteral("template=sqlite:{home}/ag2.sqlite\n"));
    std::optional<Connection> holder;
    boundsTheLogins(
        ini,
        [&] {
            auto opened
                = Connection::open(QStringLiteral("sqlite:") + m_dir.filePath("ag2.sqlite"));
            if (!opened)
                return false;
            holder.emplace(std::move(opened).value());
            return execute(*holder, QStringLiteral("begin exclusive")).ok();
        },
        [&] { return execute(*holder, QStringLiteral("commit")).ok(); });
}

void TestSiteConcurrency::lockedPostgresTableBoundsTheLogins()
{
    QUELVO_REQUIRE_POSTGRES(m_pg);
    const Settings settings = m_pg.settings(m_dir.path());
    const QString ini = writeIni(QStringLiteral("postgres.ini"),
        QStringLiteral("template=\"%1\"\naddress=%2\nuid=%3\npwd=%4\n")
            .arg(m_pg.serverTemplate(), m_pg.address(), settings.serverLogin,
                settings.serverPassword));
    std::optional<Connection> holder;
    std::optional<Transaction> transaction;
    boundsTheLogins(
        ini,
        [&] {
            auto opened = m_pg.open();
            if (!opened)
                return false;
            holder.emplace(std::move(opened).value());
            auto begun = Transaction::begin(*holder);
            if (!begun)
                return false;
            transaction.emplace(std::move(begun).value());
            return execute(*holder, QStringLiteral("lock table users in access exclusive mode"))
                .ok();
        },
        [&] { return transaction->commit().ok(); });
}

QTEST_GUILESS_MAIN(TestSiteConcurrency)
#include "tst_site_concurrency.moc"
