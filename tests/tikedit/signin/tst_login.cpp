#include "data/settings.h"
#include "signin/login.h"
#include "signin/md5.h"
#include "signin/run_variables.h"
#include "support/scripted_interaction.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

// The login's decisions on website replies. The replies are canned so that every token
// combination can be shown; the reference website itself is driven by the window tests.
class LoginTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void replyTokens_data();
    void replyTokens();
    void announcementsComeBeforeSuccess();
    void passwordBox_data();
    void passwordBox();
    void longTypedPasswordIsNeverSentAsTyped();
    void requestCarriesEncodedValues();
    void failedCheckSendsNothing();
    void reservedNameOpensLocalSession();
    void markerFileOpensLocalSession();

private:
    // Signs in; the website answers with reply, or with the next of m_replies when it is set.
    SignInOutcome login(const QString &name, const QString &password, const QString &reply);

    QTemporaryDir m_home;
    Settings m_settings;
    RunVariables m_run;
    ScriptedInteraction m_dialogs;
    QStringList m_requests;
    QStringList m_replies;
    QString m_digestInBox;
    int m_busy = 0;
};

void LoginTest::init()
{
    m_settings = loadSettings(m_home.path());
    m_settings.websiteHost = QStringLiteral("site.test");
    m_run = initialRunVariables(m_settings);
    m_run.usertimu = QStringLiteral("高数→单选题→3");
    m_dialogs = ScriptedInteraction();
    m_requests.clear();
    m_replies.clear();
    m_digestInBox.clear();
    m_busy = 0;
}

void LoginTest::cleanup()
{
    QVERIFY(m_dialogs.allAnswered());
}

SignInOutcome LoginTest::login(const QString &name, const QString &password, const QString &reply)
{
    const LoginContext context { m_settings,
        [this, reply](const QString &pathAndQuery) {
            m_requests.append(pathAndQuery);
            return m_replies.isEmpty() ? reply : m_replies.takeFirst();
        },
        [this] { ++m_busy; }, m_digestInBox };
    return signIn(name, password, m_run, context, m_dialogs);
}

void LoginTest::replyTokens_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("next");
    QTest::addColumn<bool>("buttonsEnabled");
    QTest::addColumn<int>("messageCount");

    const int stay = int(SignInNext::Stay);
    const QString failed = QStringLiteral("登录到site.test官网失败！\r\n");
    QTest::newRow("unreachable") << QString() << failed << stay << true << 1;
    QTest::newRow("no login token") << QStringLiteral("Bad gateway")
                                    << failed + QStringLiteral("Bad gateway") << stay << true << 1;
    QTest::newRow("closed without login token is a plain failure")
        << QStringLiteral("[allonoff:0]") << failed + QStringLiteral("[allonoff:0]") << stay << true
        << 1;
    QTest::newRow("wrong password")
        << QStringLiteral("loginerr-passerr")
        << QStringLiteral("密码错误!登录到site.test官网失败！") << stay << true << 1;
    QTest::newRow("wrong password wins over loginok")
        << QStringLiteral("loginerr-passerr loginok")
        << QStringLiteral("密码错误!登录到site.test官网失败！") << stay << true << 1;
    QTest::newRow("keyid") << QStringLiteral("loginerr-keyiderr")
                           << QStringLiteral("程序对接验证码错误!登录到site.test官网失败！") << stay
                           << true << 1;
    QTest::newRow("no name") << QStringLiteral("loginerr-noname")
                             << QStringLiteral("用户名为空值错误!登录到site.test官网失败！") << stay
                             << true << 1;
    QTest::newRow("no password") << QStringLiteral("loginerr-nopass")
                                 << QStringLiteral("密码为空值错误!登录到site.test官网失败！")
                                 << stay << true << 1;
    QTest::newRow("not registered")
        << QStringLiteral("loginerr-needreg")
        << QStringLiteral("        【用户未注册】        \r\n\r\n    用户 张三 还没有注册") << stay
        << true << 1;
    QTest::newRow("closed with reason")
        << QStringLiteral("login[allonoff:0][offwhy:升级维护]")
        << QStringLiteral(
               "        【Quelvo-服务暂时关闭】        \r\n\r\n    您好，服务器暂时停止了"
               "服务，请改日再登录。服务器返回原因为:升级维护")
        << int(SignInNext::EndProgram) << false << 1;
    QTest::newRow("closed without reason")
        << QStringLiteral("login[allonoff:0]")
        << QStringLiteral(
               "        【Quelvo-服务暂时关闭】        \r\n\r\n    您好，服务器暂时停止了"
               "服务，请改日再登录。服务器返回原因为:..")
        << int(SignInNext::EndProgram) << false << 1;
    QTest::newRow("login but no loginok")
        << QStringLiteral("login pending") << failed + QStringLiteral("login pending") << stay
        << true << 1;
    QTest::newRow("success") << QStringLiteral("loginok[nowver:2.0]")
                             << QStringLiteral("        【用户登录成功】        \r\n\r\n用户进度:"
                                               "高数→单选题→3")
                             << int(SignInNext::OpenAddQuestion) << false << 2;
}

void LoginTest::replyTokens()
{
    QFETCH(QString, reply);
    QFETCH(int, messageCount);
    m_dialogs.expectInform(messageCount);
    const SignInOutcome outcome = login(QStringLiteral("张三"), QStringLiteral("secret"), reply);
    QTEST(m_dialogs.lastMessage(), "message");
    QTEST(int(outcome.next), "next");
    QTEST(outcome.buttonsEnabled, "buttonsEnabled");
    QCOMPARE(m_busy, 1);
    QCOMPARE(m_requests.size(), 1);
    QCOMPARE(m_run.username, QStringLiteral("张三"));
    QCOMPARE(m_run.userpass, md5(QStringLiteral("secret"), 32));
    if (outcome.next == SignInNext::OpenAddQuestion) {
        QCOMPARE(m_dialogs.messages().first(), QStringLiteral("登录到site.test成功！"));
        QCOMPARE(m_dialogs.lastCaption(), QStringLiteral("已登录:张三"));
        QCOMPARE(outcome.preselectBank, QStringLiteral("高数"));
        QCOMPARE(m_run.online1, 0);
        QCOMPARE(m_run.mdbfold, m_home.path());
        QVERIFY(!m_run.localOnly);
    } else {
        QCOMPARE(m_run.online1, 1);
        QCOMPARE(m_run.mdbfold, m_run.ser1);
    }
}

void LoginTest::announcementsComeBeforeSuccess()
{
    // Announced addresses are taken even when the login itself then fails.
    m_dialogs.expectInform();
    const SignInOutcome failed = login(QStringLiteral("张三"), QStringLiteral("pw"),
        QStringLiteral("login [ser1:10.0.0.1,1433][ser2:10.0.0.2,"
                       "1433][adminlist:张三|李四]"));
    QCOMPARE(failed.next, SignInNext::Stay);
    QCOMPARE(m_run.ser1, QStringLiteral("10.0.0.1,1433"));
    QCOMPARE(m_run.servers.download1, QStringLiteral("10.0.0.1,1433"));
    QCOMPARE(m_run.servers.download2, QStringLiteral("10.0.0.1,1433"));
    QCOMPARE(m_run.ser2, QStringLiteral("10.0.0.2,1433"));
    QCOMPARE(m_run.servers.download3, QStringLiteral("10.0.0.2,1433"));
    QCOMPARE(m_run.servers.download4, QStringLiteral("10.0.0.2,1433"));
    QCOMPARE(m_run.adminlist, QStringLiteral("张三|李四"));

    init();
    m_run.usertimu.clear();
    m_dialogs.expectInform(2);
    const SignInOutcome ok = login(QStringLiteral("张三"), QStringLiteral("pw"),
        QStringLiteral("loginok[ser1:10.0.0.9,1433]"));
    QCOMPARE(ok.next, SignInNext::OpenAddQuestion);
    QCOMPARE(ok.preselectBank, QString()); // no progress: the window opens without a bank
    QCOMPARE(m_run.servers.download1, QStringLiteral("10.0.0.9,1433"));
    QCOMPARE(m_run.servers.download3, m_settings.backupAddress());
}

void LoginTest::passwordBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("digestInBox");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<bool>("resetAdvised");

    const QString digest = md5(QStringLiteral("restored"), 32);
    const QString thirty(30, QLatin1Char('x'));
    const QString longer(31, QLatin1Char('y'));
    QTest::newRow("digest the window put in the box") << digest << digest << digest << false;
    QTest::newRow("a digest typed by hand is a password")
        << digest << QString() << md5(digest, 32) << true;
    QTest::newRow("box edited after the digest")
        << QStringLiteral("abc") << digest << md5(QStringLiteral("abc"), 32) << false;
    QTest::newRow("29 characters are hashed") << QString(29, QLatin1Char('x')) << QString()
                                              << md5(QString(29, QLatin1Char('x')), 32) << false;
    QTest::newRow("30 characters are hashed") << thirty << QString() << md5(thirty, 32) << true;
    QTest::newRow("31 characters are hashed") << longer << QString() << md5(longer, 32) << true;
    QTest::newRow("short") << QStringLiteral("abc") << QString() << md5(QStringLiteral("abc"), 32)
                           << false;
}

void LoginTest::passwordBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QFETCH(bool, resetAdvised);
    QFETCH(QString, digestInBox);
    m_digestInBox = digestInBox;
    m_dialogs.expectInform(resetAdvised ? 2 : 1);
    const SignInOutcome outcome
        = login(QStringLiteral("张三"), typed, QStringLiteral("loginerr-passerr"));
    QCOMPARE(m_dialogs.messages().value(0), QStringLiteral("密码错误!登录到site.test官网失败！"));
    if (resetAdvised)
        QVERIFY(
            m_dialogs.lastMessage().startsWith(QStringLiteral("【长密码账号请到官网重设密码】")));
    QCOMPARE(outcome.passwordBox, sent);
    QCOMPARE(m_run.userpass, sent);
    // One request, with the digest: a typed password never crosses the wire as typed.
    QCOMPARE(m_requests.size(), 1);
    const QUrlQuery query(QUrl(m_requests.value(0)).query());
    QCOMPARE(query.queryItemValue(QStringLiteral("userpass")), sent);
}

void LoginTest::longTypedPasswordIsNeverSentAsTyped()
{
    // An account registered by an old version with a long password kept as typed: a site that
    // would let the password in as typed is never asked so. Its owner is sent to the website.
    const QString typed(31, QLatin1Char('z'));
    m_replies = QStringList { QStringLiteral("loginerr-passerr"), QStringLiteral("loginok") };
    m_dialogs.expectInform(2);
    const SignInOutcome outcome = login(QStringLiteral("张三"), typed, QString());
    QCOMPARE(outcome.next, SignInNext::Stay);
    QVERIFY(outcome.buttonsEnabled);
    QCOMPARE(m_requests.size(), 1);
    QVERIFY(!m_requests.first().contains(typed));
    QCOMPARE(m_dialogs.lastMessage(),
        QStringLiteral("【长密码账号请到官网重设密码】本软件只发送密码的摘要，不会把密码明文发出。"
                       "若这个账号是旧版软件用 30 位以上的长密码注册的，服务器上存的是原样的密码，"
                       "和摘要对不上：请到官网 site.test 重设密码后再登录。"));
    QCOMPARE(outcome.passwordBox, md5(typed, 32));
    // Other refusals are not about the password's form.
    m_requests.clear();
    m_replies.clear();
    m_dialogs.expectInform();
    login(QStringLiteral("张三"), typed, QStringLiteral("loginerr-keyiderr"));
    QCOMPARE(
        m_dialogs.lastMessage(), QStringLiteral("程序对接验证码错误!登录到site.test官网失败！"));
}

void LoginTest::requestCarriesEncodedValues()
{
    m_run.usertimu = QStringLiteral("C++ & 数学#1→单选题→1");
    m_dialogs.expectInform();
    login(QStringLiteral("张三"), QStringLiteral("pw"), QStringLiteral("loginerr-passerr"));
    const QString request = m_requests.value(0);
    QVERIFY2(
        request.startsWith(QStringLiteral("/ag2/login.asp?username=%E5%BC%A0%E4%B8%89&userpass=")),
        qPrintable(request));
    const QUrlQuery query(QUrl(request).query());
    QCOMPARE(query.queryItemValue(QStringLiteral("keyid")).size(), 32);
    QCOMPARE(query.queryItemValue(QStringLiteral("timu"), QUrl::FullyDecoded), m_run.usertimu);
}

void LoginTest::failedCheckSendsNothing()
{
    m_dialogs.expectInform();
    const SignInOutcome outcome
        = login(QStringLiteral("a b"), QStringLiteral("pw"), QStringLiteral("loginok"));
    QCOMPARE(m_dialogs.messages(),
        QStringList { QStringLiteral("【错误，名字含有非法字符，请修改登录名字....】") });
    QCOMPARE(outcome.next, SignInNext::Stay);
    QVERIFY(outcome.buttonsEnabled);
    QCOMPARE(m_busy, 0);
    QVERIFY(m_requests.isEmpty());
    QVERIFY(m_run.username.isEmpty()); // a refused name never becomes the run's name
    QVERIFY(m_run.userpass.isEmpty());
}

void LoginTest::reservedNameOpensLocalSession()
{
    const SignInOutcome outcome = login(QStringLiteral("丙丁"), QString(), QStringLiteral("x"));
    QCOMPARE(outcome.next, SignInNext::OpenAddQuestion);
    QVERIFY(outcome.preselectBank.isEmpty());
    QVERIFY(m_requests.isEmpty());
    QVERIFY(m_dialogs.dialogs().isEmpty());
    QCOMPARE(m_run.username, QStringLiteral("丙丁"));
    QCOMPARE(m_run.online1, 0);
    QCOMPARE(m_run.mdbfold, m_home.path() + QLatin1Char('/'));
    QVERIFY(m_run.localOnly);
}

void LoginTest::markerFileOpensLocalSession()
{
    QFile marker(m_home.filePath(QStringLiteral("本地库.txt")));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    const SignInOutcome outcome
        = login(QStringLiteral("张三"), QStringLiteral("pw"), QStringLiteral("loginok"));
    QVERIFY(marker.remove());
    QCOMPARE(outcome.next, SignInNext::OpenAddQuestion);
    QCOMPARE(outcome.preselectBank, QStringLiteral("高数"));
    QVERIFY(m_requests.isEmpty());
    QVERIFY(m_dialogs.dialogs().isEmpty());
    QCOMPARE(m_busy, 1);
    QCOMPARE(m_run.username, QStringLiteral("张三"));
    QCOMPARE(m_run.online1, 0);
    QCOMPARE(m_run.mdbfold, m_home.path());
    QVERIFY(m_run.localOnly);
}

QTEST_GUILESS_MAIN(LoginTest)
#include "tst_login.moc"
