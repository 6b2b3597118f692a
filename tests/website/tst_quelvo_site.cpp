#include "data/database.h"
#include "data/query.h"
#include "data/website_client.h"
#include "signin/keyid.h"
#include "signin/md5.h"
#include "signin/utf8_encode.h"
#include "site_process.h"
#include "test_keyids.h"

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString &kConstant = kTestKeyidConstant;
const QString kUser = QStringLiteral("张三");
const QString kPassword = QStringLiteral("题库secret");
const int kTimeout = 10000;

QString iniText(const QString &extra = {})
{
    return QStringLiteral("[database]\n"
                          "template=sqlite:{home}/servers/ag2-{host}-{port}.sqlite\n"
                          "address=127.0.0.1,1433\n"
                          "[keyid]\n"
                          "constant=5064\n"
                          "tolerance_minutes=5\n"
                          "[login]\n"
                          "ser1=10.0.0.1,1433\n"
                          "ser2=10.0.0.2,1433\n"
                          "adminlist=甲乙丙|王五\n"
                          "version=3.1\n")
        + extra;
}

QString loginQuery(const QString &name, const QString &digest, const QString &proof)
{
    return QStringLiteral("/ag2/login.asp?username=") + encodeQueryValue(name)
        + QStringLiteral("&userpass=") + digest + QStringLiteral("&keyid=") + proof
        + QStringLiteral("&timu=") + encodeQueryValue(QStringLiteral("数学→单选题→3"));
}

} // namespace

class TestQuelvoSite : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void bankNoticeArrivesIntactAndIsListed();
    void statisticsUploadIsRecordedAndCounted();

    void digestCommandMatchesIndependentDigests();
    void keyidCommandPrintsTheCurrentProof();
    void addUserRefusesARegisteredName();
    void addUserReadsAPasswordDashFromStandardInput();
    void addUserRefusesNamesLoginWouldRefuse_data();
    void addUserRefusesNamesLoginWouldRefuse();
    void addUserRefusesTheLocalSessionsName();
    void simultaneousAddUsersOfOneNameGiveOneAccount();
    void secretsAreMaskedInMessages_data();
    void secretsAreMaskedInMessages();
    void passwordComesFromTheIniOrTheEnvironmentOnly();
    void logShowsNamesWithoutWhatFollowsThem();
    void iniProblemsArePrintedAndTheCommandGoesOn();
    void initDbTakesAnExplicitTemplate();
    void badCommandLinesAndBusyPortsFailClearly();

private:
    QString serverFile() const
    {
        return m_dir.filePath(QStringLiteral("servers/ag2-127.0.0.1-1433.sqlite"));
    }
    QString writeIni(const QString &name, const QString &text);

    QTemporaryDir m_dir;
    QString m_ini;
    SiteProcess m_site;
};

QString TestQuelvoSite::writeIni(const QString &name, const QString &text)
{
    const QString path = m_dir.filePath(name);
    if (!writeTextFile(path, text))
        return {};
    return path;
}

void TestQuelvoSite::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_ini = writeIni(QStringLiteral("quelvo-site.ini"), iniText());
    QVERIFY(!m_ini.isEmpty());

    const SiteCommand init
        = runSiteCommand({ QStringLiteral("init-db"), QStringLiteral("--config"), m_ini });
    QVERIFY2(init.exitCode == 0, qPrintable(init.err));
    const SiteCommand add = runSiteCommand(
        { QStringLiteral("add-user"), kUser, kPassword, QStringLiteral("--config"), m_ini });
    QVERIFY2(add.exitCode == 0, qPrintable(add.err));

    auto connection = Connection::open(QStringLiteral("sqlite:") + serverFile());
    if (!connection)
        QFAIL(qPrintable(connection.error().message));
    auto stored = selectFirstRow(*connection, QStringLiteral("select * from users"));
    QVERIFY(stored.ok() && stored->has_value());
    QCOMPARE((*stored)->text(QStringLiteral("username")), kUser);
    QCOMPARE((*stored)->text(QStringLiteral("userpass")), md5(kPassword, 32));
    QVERIFY((*stored)->dateTime(QStringLiteral("stime")).isValid());

    QVERIFY2(m_site.start(m_ini), qPrintable(m_site.error()));
}

void TestQuelvoSite::bankNoticeArrivesIntactAndIsListed()
{
    const QString bank = QStringLiteral("C++ & 数学#1");
    const QString digest = md5(kPassword, 32);
    const auto notice = [&](const QString &name, const QString &proof) {
        return fetch(m_site.baseUrl(),
            QStringLiteral("/ag2/addmantype.asp?username=") + encodeQueryValue(name)
                + QStringLiteral("&userpass=") + digest + QStringLiteral("&keyid=") + proof
                + QStringLiteral("&mantype=") + encodeQueryValue(bank),
            kTimeout);
    };
    QCOMPARE(notice(kUser, currentKeyid()), QStringLiteral("已记录题库通知【C++ & 数学#1】"));
    QCOMPARE(notice(QStringLiteral("李四"), currentKeyid()),
        QStringLiteral("已记录题库通知【C++ & 数学#1】"));
    // Without an accepted keyid anybody could fill the disk: nothing is recorded.
    QCOMPARE(
        notice(kUser, QStringLiteral("forged")), QStringLiteral("题库通知未记录：keyid 无效。"));
    QCOMPARE(
        notice(kUser, rejectedKeyid(-20 * 60)), QStringLiteral("题库通知未记录：keyid 无效。"));

    const SiteCommand list = runSiteCommand(
        { QStringLiteral("list"), QStringLiteral("notices"), QStringLiteral("--config"), m_ini });
    QCOMPARE(list.exitCode, 0);
    const QStringList lines = list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].contains(QStringLiteral("\tusername=张三\t"))
            && lines[0].contains(QStringLiteral("\tmantype=C++ & 数学#1\t"))
            && lines[0].endsWith(QStringLiteral("\tcheck=ok")),
        qPrintable(lines[0]));
    QVERIFY2(lines[1].endsWith(QStringLiteral("\tcheck=needreg")), qPrintable(lines[1]));
    QVERIFY(!list.out.contains(digest));
    QVERIFY(!list.out.contains(QStringLiteral("keyid=")));
}

void TestQuelvoSite::statisticsUploadIsRecordedAndCounted()
{
    const QString payload = QStringLiteral("|C++ & 数学#1,3,0,2,0,1|英语 A_%,0,0,0,0,0");
    const QString upload
        = QStringLiteral("/ag2/save2alltypeq12345.asp?alltxt=") + encodeQueryValue(payload);
    QCOMPARE(fetch(m_site.baseUrl(), upload + QStringLiteral("&keyid=") + currentKeyid(), kTimeout),
        QStringLiteral("已收到2个题库的统计数据。"));
    QCOMPARE(fetch(m_site.baseUrl(), upload, kTimeout),
        QStringLiteral("统计数据未记录：请求缺少有效的 keyid。"));
    QCOMPARE(fetch(m_site.baseUrl(), QStringLiteral("/ag2/save2alltypeq12345.asp"), kTimeout),
        QStringLiteral("没有收到统计数据：请求缺少 alltxt。"));

    const SiteCommand list = runSiteCommand(
        { QStringLiteral("list"), QStringLiteral("uploads"), QStringLiteral("--config"), m_ini });
    QCOMPARE(list.exitCode, 0);
    const QStringList lines = list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].endsWith(QStringLiteral("\tsave2alltypeq12345\talltxt=") + payload),
        qPrintable(lines[0]));
}

void TestQuelvoSite::digestCommandMatchesIndependentDigests()
{
    QFile file(QStringLiteral(QUELVO_FIXTURES_DIR "/ansi_md5.tsv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    int checked = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        const qsizetype tab = line.lastIndexOf(QLatin1Char('\t'));
        const SiteCommand digest = runSiteCommand({ QStringLiteral("digest"), line.left(tab) });
        QCOMPARE(digest.exitCode, 0);
        QCOMPARE(digest.out.trimmed(), line.mid(tab + 1));
        ++checked;
    }
    QVERIFY(checked > 0);
}

void TestQuelvoSite::keyidCommandPrintsTheCurrentProof()
{
    const QDateTime before = QDateTime::currentDateTime();
    const SiteCommand printed
        = runSiteCommand({ QStringLiteral("keyid"), QStringLiteral("--config"), m_ini });
    const QDateTime after = QDateTime::currentDateTime();
    QCOMPARE(printed.exitCode, 0);
    bool matched = false;
    for (QDateTime t = before.addSecs(-1); t <= after.addSecs(1); t = t.addSecs(1))
        matched = matched || printed.out.trimmed() == keyid(t, kConstant);
    QVERIFY2(matched, qPrintable(printed.out));
}

void TestQuelvoSite::addUserRefusesARegisteredName()
{
    const SiteCommand again = runSiteCommand({ QStringLiteral("add-user"), kUser,
        QStringLiteral("other"), QStringLiteral("--config"), m_ini });
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.err.contains(QStringLiteral("已注册")), qPrintable(again.err));
    QCOMPARE(
        fetch(m_site.baseUrl(), loginQuery(kUser, md5(kPassword, 32), currentKeyid()), kTimeout)
            .left(7),
        QStringLiteral("loginok"));
}

void TestQuelvoSite::addUserReadsAPasswordDashFromStandardInput()
{
    // So the password does not show in the process list.
    QProcess add;
    add.start(QStringLiteral(QUELVO_SITE_PATH),
        { QStringLiteral("add-user"), QStringLiteral("孙七"), QStringLiteral("-"),
            QStringLiteral("--config"), m_ini });
    QVERIFY(add.waitForStarted());
    add.write(QStringLiteral("输入的口令\n").toUtf8());
    add.closeWriteChannel();
    QVERIFY(add.waitForFinished(30000));
    QCOMPARE(add.exitCode(), 0);
    QCOMPARE(fetch(m_site.baseUrl(),
                 loginQuery(
                     QStringLiteral("孙七"), md5(QStringLiteral("输入的口令"), 32), currentKeyid()),
                 kTimeout)
                 .left(7),
        QStringLiteral("loginok"));
}

void TestQuelvoSite::addUserRefusesNamesLoginWouldRefuse_data()
{
    // Each would be an account that can never sign in from Tikedit.
    QTest::addColumn<QString>("name");
    QTest::newRow("space inside") << QStringLiteral("王 五");
    QTest::newRow("leading space") << QStringLiteral(" 王五");
    QTest::newRow("percent") << QStringLiteral("王%五");
    QTest::newRow("semicolon, removed by the name box") << QStringLiteral("王五;x");
    QTest::newRow("line separator") << QStringLiteral("王五") + QChar(0x2028);
    QTest::newRow("CR LF") << QStringLiteral("王五\r\nmallory");
    QTest::newRow("LF") << QStringLiteral("王五\n");
    QTest::newRow("tab") << QStringLiteral("王\t五");
    QTest::newRow("other C0") << QStringLiteral("王五\x01");
    QTest::newRow("DEL") << QStringLiteral("王五\x7f");
    QTest::newRow("33 characters") << QStringLiteral("王") + QString(32, QLatin1Char('x'));
}

void TestQuelvoSite::addUserRefusesNamesLoginWouldRefuse()
{
    // A NUL cannot travel in a command-line argument; the login test covers it.
    QFETCH(QString, name);
    const SiteCommand added = runSiteCommand({ QStringLiteral("add-user"), name,
        QStringLiteral("pw"), QStringLiteral("--config"), m_ini });
    QCOMPARE(added.exitCode, 2);
    QVERIFY2(added.err.contains(QStringLiteral("不能用")), qPrintable(added.err));
    auto connection = Connection::open(QStringLiteral("sqlite:") + serverFile());
    QVERIFY(connection.ok());
    const auto count = selectValue(*connection,
        QStringLiteral("select count(*) from users where username like ?"),
        { QStringLiteral("%王%") });
    QVERIFY(count.ok());
    QCOMPARE(count->toInt(), 0);
}

void TestQuelvoSite::addUserRefusesTheLocalSessionsName()
{
    const SiteCommand added = runSiteCommand({ QStringLiteral("add-user"), QStringLiteral("丙丁"),
        QStringLiteral("pw"), QStringLiteral("--config"), m_ini });
    QCOMPARE(added.exitCode, 2);
    QVERIFY2(added.err.contains(QStringLiteral("系统保留文字")), qPrintable(added.err));
}

void TestQuelvoSite::simultaneousAddUsersOfOneNameGiveOneAccount()
{
    const QString path = m_dir.filePath(QStringLiteral("race/ag2.sqlite"));
    const QStringList target = { QStringLiteral("--config"), m_ini, QStringLiteral("--template"),
        QStringLiteral("sqlite:") + path };
    QCOMPARE(runSiteCommand(QStringList { QStringLiteral("init-db") } + target).exitCode, 0);
    {
        auto connection = Connection::open(QStringLiteral("sqlite:") + path);
        QVERIFY(connection.ok());
        // The index the schema gets for this; the check before the insert cannot close the race.
        QVERIFY(execute(*connection,
            QStringLiteral("create unique index users_username_once on users (username)"))
                    .ok());
    }
    std::vector<std::unique_ptr<QProcess>> adders;
    for (int i = 0; i < 20; ++i) {
        adders.push_back(std::make_unique<QProcess>());
        adders.back()->start(QStringLiteral(QUELVO_SITE_PATH),
            QStringList { QStringLiteral("add-user"), QStringLiteral("赵六"),
                QStringLiteral("pass%1").arg(i) }
                + target);
    }
    int added = 0;
    int taken = 0;
    for (const auto &adder : adders) {
        QVERIFY(adder->waitForFinished(30000));
        const QString err = QString::fromUtf8(adder->readAllStandardError());
        if (adder->exitCode() == 0)
            ++added;
        else if (adder->exitCode() == 1 && err.contains(QStringLiteral("已注册")))
            ++taken;
        else
            QFAIL(qPrintable(err));
    }
    QCOMPARE(added, 1);
    QCOMPARE(taken, 19);
    auto connection = Connection::open(QStringLiteral("sqlite:") + path);
    QVERIFY(connection.ok());
    const auto rows = selectValue(*connection, QStringLiteral("select count(*) from users"));
    QVERIFY(rows.ok());
    QCOMPARE(rows->toInt(), 1);
}

void TestQuelvoSite::secretsAreMaskedInMessages_data()
{
    QTest::addColumn<QString>("connection");
    QTest::newRow("PWD=") << QStringLiteral(
        "DRIVER={No Such Driver};UID=sa;PWD=Geheim-91;DATABASE=ag2");
    QTest::newRow("password= in lower case")
        << QStringLiteral("DRIVER={No Such Driver};password=Geheim-91");
    QTest::newRow("braced, with ; and a doubled }")
        << QStringLiteral("DRIVER={No Such Driver};PWD={Ge;heim}}-91};DATABASE=ag2");
    QTest::newRow("a key ending in PASSWORD")
        << QStringLiteral("DRIVER={No Such Driver};SSLPASSWORD = Geheim-91");
}

void TestQuelvoSite::secretsAreMaskedInMessages()
{
    QFETCH(QString, connection);
    const SiteCommand init = runSiteCommand({ QStringLiteral("init-db"), QStringLiteral("--config"),
        m_ini, QStringLiteral("--template"), QStringLiteral("odbc:") + connection });
    QCOMPARE(init.exitCode, 1);
    QVERIFY2(init.err.contains(QStringLiteral("***")), qPrintable(init.err));
    QVERIFY2(!init.err.contains(QStringLiteral("heim")), qPrintable(init.err));

    const QString ini = writeIni(QStringLiteral("masked.ini"),
        QStringLiteral("[database]\ntemplate=\"odbc:%1\"\n").arg(connection));
    SiteProcess site;
    QVERIFY2(site.start(ini), qPrintable(site.error()));
    const QString log = site.stopAndReadLog();
    QVERIFY2(log.contains(QStringLiteral("***")) && !log.contains(QStringLiteral("heim")),
        qPrintable(log));
    const SiteCommand add = runSiteCommand(
        { QStringLiteral("add-user"), kUser, kPassword, QStringLiteral("--config"), ini });
    QCOMPARE(add.exitCode, 1);
    QVERIFY2(!add.err.contains(QStringLiteral("heim")), qPrintable(add.err));
}

void TestQuelvoSite::passwordComesFromTheIniOrTheEnvironmentOnly()
{
    const SiteCommand onCommandLine = runSiteCommand({ QStringLiteral("init-db"),
        QStringLiteral("--config"), m_ini, QStringLiteral("--pwd"), QStringLiteral("Geheim-91") });
    QCOMPARE(onCommandLine.exitCode, 2);
    QVERIFY2(onCommandLine.err.contains(QLatin1String("QUELVO_SITE_DATABASE_PWD"))
            && !onCommandLine.err.contains(QStringLiteral("Geheim-91")),
        qPrintable(onCommandLine.err));
}

void TestQuelvoSite::logShowsNamesWithoutWhatFollowsThem()
{
    SiteProcess site;
    QVERIFY2(site.start(m_ini), qPrintable(site.error()));
    const QString digest = md5(kPassword, 32);
    const QString proof = currentKeyid();
    QCOMPARE(fetch(site.baseUrl(),
                 QStringLiteral("/ag2/login.asp?username=") + encodeQueryValue(kUser)
                     + QStringLiteral(";userpass=") + digest + QStringLiteral("&keyid=") + proof,
                 kTimeout),
        QStringLiteral("loginerr-nopass"));
    QCOMPARE(fetch(site.baseUrl(),
                 QStringLiteral("/ag2/login.asp?username=") + encodeQueryValue(kUser)
                     + QStringLiteral("&userpass=") + digest + QStringLiteral("&keyid=") + proof,
                 kTimeout)
                 .left(7),
        QStringLiteral("loginok"));
    const QString log = site.stopAndReadLog();
    QVERIFY2(log.contains(QStringLiteral("login 张三… -> nopass"))
            && log.contains(QStringLiteral("login 张三 -> ok")),
        qPrintable(log));
    QVERIFY2(!log.contains(digest) && !log.contains(proof), qPrintable(log));
}

void TestQuelvoSite::iniProblemsArePrintedAndTheCommandGoesOn()
{
    const QString ini
        = writeIni(QStringLiteral("bad.ini"), iniText() + QStringLiteral("[listen]\nport=99999\n"));
    const SiteCommand command
        = runSiteCommand({ QStringLiteral("keyid"), QStringLiteral("--config"), ini });
    QCOMPARE(command.exitCode, 0);
    QVERIFY2(command.err.contains(QStringLiteral("[listen] port 的值【99999】无效")),
        qPrintable(command.err));
    QCOMPARE(command.err.count(QLatin1Char('\n')), 1);
    QCOMPARE(command.out.trimmed().size(), 32);
}

void TestQuelvoSite::initDbTakesAnExplicitTemplate()
{
    const QString path = m_dir.filePath(QStringLiteral("other/ag2.sqlite"));
    const SiteCommand init = runSiteCommand({ QStringLiteral("init-db"), QStringLiteral("--config"),
        m_ini, QStringLiteral("--template"), QStringLiteral("sqlite:") + path,
        QStringLiteral("--address"), QStringLiteral("db.example,1433") });
    QVERIFY2(init.exitCode == 0, qPrintable(init.err));
    auto connection = Connection::open(QStringLiteral("sqlite:") + path);
    QVERIFY(connection.ok());
    for (const QString &table : { QStringLiteral("users"), QStringLiteral("conf"),
             QStringLiteral("alltype"), QStringLiteral("timu"), QStringLiteral("buylist") })
        QVERIFY2(selectRows(*connection, QStringLiteral("select * from ") + table).ok(),
            qPrintable(table));

    const SiteCommand unreachable = runSiteCommand({ QStringLiteral("init-db"),
        QStringLiteral("--config"), m_ini, QStringLiteral("--template"),
        QStringLiteral("odbc:DRIVER={No Such Driver};SERVER={host};PWD={pwd}") });
    QCOMPARE(unreachable.exitCode, 1);
    QVERIFY2(unreachable.err.contains(QStringLiteral("无法连接服务器数据库")),
        qPrintable(unreachable.err));
    QVERIFY(!unreachable.err.contains(QStringLiteral("736")));
}

void TestQuelvoSite::badCommandLinesAndBusyPortsFailClearly()
{
    QCOMPARE(runSiteCommand({ QStringLiteral("frobnicate") }).exitCode, 2);
    QCOMPARE(runSiteCommand({ QStringLiteral("add-user"), kUser }).exitCode, 2);
    QCOMPARE(runSiteCommand({ QStringLiteral("list"), QStringLiteral("everything"),
                                QStringLiteral("--config"), m_ini })
                 .exitCode,
        2);

    QTcpServer busy;
    QVERIFY(busy.listen(QHostAddress::LocalHost, 0));
    const SiteCommand serve = runSiteCommand({ QStringLiteral("serve"), QStringLiteral("--config"),
        m_ini, QStringLiteral("--port"), QString::number(busy.serverPort()) });
    QCOMPARE(serve.exitCode, 1);
    QVERIFY2(serve.err.contains(QStringLiteral("端口")), qPrintable(serve.err));
}

QTEST_GUILESS_MAIN(TestQuelvoSite)
#include "tst_quelvo_site.moc"
