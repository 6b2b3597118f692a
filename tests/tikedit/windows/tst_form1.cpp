#include "authoring/save_and_close.h"
#include "data/query.h"
#include "data/settings.h"
#include "data/text_codec.h"
#include "database_rows.h"
#include "postgres_fixture.h"
#include "required_child.h"
#include "signin/account_file.h"
#include "signin/md5.h"
#include "signin/run_variables.h"
#include "site_process.h"
#include "sqlite_home_fixture.h"
#include "support/scripted_interaction.h"
#include "widgets/chinese_translation.h"
#include "widgets/file_list_model.h"
#include "widgets/qt_interaction.h"
#include "windows/form1.h"
#include "windows/form11.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// The login window driven by object name against quelvo-site on loopback, whose accounts live
// in a SQLite stand-in server or in PostgreSQL through ODBC.
class Form1Test : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startUpRestoresSavedAccount();
    void typingCleansNameAndClearsPassword();
    void loginLandsInAddQuestion_data() { backends(); }
    void loginLandsInAddQuestion();
    void refusedLoginKeepsWindow_data();
    void refusedLoginKeepsWindow();
    void closedServiceEndsProgram();
    void unreachableWebsite();
    void reservedNameOpensLocalWindow();
    void registrationOnPostgres();
    void registrationLeavesButtonsOn_data();
    void registrationLeavesButtonsOn();
    void enterLogsInAfterRegistration();
    void registrationAfterNotRegisteredKeepsTheDigest();
    void closingSavesNothing();
    void linkLabels();
    void oldFormPasswordIsNotSentAsTypedAndTheOwnerIsSentToTheWebsite();
    void startUpReportsBadSettingsAndAccountFile();
    void closingSaveUpdatesOnlyTheExactName();
    void closingSaveFailures_data();
    void closingSaveFailures();
    void messageBoxesSpeakChinese_data();
    void messageBoxesSpeakChinese();
    void fileDialogSpeaksChinese();

private:
    void backends();
    // Starts the site on the chosen server with the account 张三 / secret; false when skipped.
    bool startSite(bool postgres, const QString &extraIni = {});
    void writeConfig(const QString &text);
    Form1 &window();
    template <typename T> T *child(const char *name)
    {
        return requiredChild<T>(m_window.get(), name);
    }

    std::unique_ptr<SqliteHome> m_home;
    PostgresFixture m_pg;
    std::unique_ptr<SiteProcess> m_site;
    Settings m_settings;
    RunVariables m_run;
    ScriptedInteraction m_dialogs;
    std::unique_ptr<Form1> m_window;
};

void Form1Test::backends()
{
    QTest::addColumn<bool>("postgres");
    QTest::newRow("sqlite server") << false;
    QTest::newRow("postgresql server") << true;
}

void Form1Test::init()
{
    m_home = std::make_unique<SqliteHome>();
    m_settings = m_home->settings();
    m_settings.websiteUrl = QStringLiteral("http://127.0.0.1:1");
    m_settings.websiteHost = QStringLiteral("127.0.0.1");
    m_settings.httpTimeoutSeconds = 10;
    m_dialogs = ScriptedInteraction();
}

void Form1Test::cleanup()
{
    m_window.reset();
    m_site.reset();
    m_home.reset();
    QVERIFY(m_dialogs.allAnswered());
}

bool Form1Test::startSite(bool postgres, const QString &extraIni)
{
    QString database;
    if (postgres) {
        if (!m_pg.createOrReport(__FILE__, __LINE__))
            return false;
        const Settings pg = m_pg.settings(m_home->path());
        database
            = QStringLiteral("template=\"%1\"\naddress=%2\nuid=%3\npwd=%4\n")
                  .arg(m_pg.serverTemplate(), m_pg.address(), pg.serverLogin, pg.serverPassword);
        Result<Connection> server = m_pg.open();
        if (!server)
            return false;
        if (!execute(*server, QStringLiteral("delete from users"))
            || !execute(*server, QStringLiteral("delete from conf")))
            return false;
        if (!addUserRow(*server,
                { { QStringLiteral("username"), QStringLiteral("张三") },
                    { QStringLiteral("userpass"), md5(QStringLiteral("secret"), 32) } }))
            return false;
    } else {
        database = QStringLiteral("template=%1\naddress=%2\nhome=%3\n")
                       .arg(SqliteHome::serverTemplate(), m_settings.mainAddress(), m_home->path());
        Result<Connection> server = m_home->createServer(m_settings.mainAddress());
        if (!server)
            return false;
        if (!addUserRow(*server,
                { { QStringLiteral("username"), QStringLiteral("张三") },
                    { QStringLiteral("userpass"), md5(QStringLiteral("secret"), 32) } }))
            return false;
    }
    const QString ini = m_home->filePath(QStringLiteral("quelvo-site.ini"));
    if (!writeTextFile(ini,
            QStringLiteral("[database]\n") + database + QStringLiteral("[keyid]\nconstant=")
                + m_settings.keyidConstant + QStringLiteral("\n") + extraIni)) {
        QTest::qFail("cannot write the website's settings", __FILE__, __LINE__);
        return false;
    }
    m_site = std::make_unique<SiteProcess>();
    if (!m_site->start(ini)) {
        QTest::qFail(qPrintable(m_site->error()), __FILE__, __LINE__);
        return false;
    }
    m_settings.websiteUrl = m_site->baseUrl();
    return true;
}

void Form1Test::writeConfig(const QString &text)
{
    QFile file(m_home->filePath(QStringLiteral("config.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(encodeAnsi(text));
}

Form1 &Form1Test::window()
{
    m_window = std::make_unique<Form1>(m_settings, m_run, &m_dialogs);
    m_window->show();
    return *m_window;
}

void Form1Test::startUpRestoresSavedAccount()
{
    const QString digest = md5(QStringLiteral("secret"), 32);
    writeConfig(QStringLiteral("账号:张三\r\n密码:") + digest
        + QStringLiteral("\r\n进度:高数→单选题→4\r\n"));
    window();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Quelvo 登录Tikedit"));
    QCOMPARE(child<QLineEdit>("Text1")->text(), QStringLiteral("张三"));
    QCOMPARE(child<QLineEdit>("Text2")->text(), digest);
    QCOMPARE(child<QLineEdit>("Text2")->echoMode(), QLineEdit::Password);
    QCOMPARE(child<QComboBox>("Combo3")->currentText(), QStringLiteral("主服务器1 - 甲址"));
    QCOMPARE(child<QComboBox>("Combo3")->count(), 0);
    QCOMPARE(child<QPushButton>("Command1")->text(), QStringLiteral("登录"));
    QCOMPARE(child<QPushButton>("Command2")->text(), QStringLiteral("直接注册并登录"));
    QCOMPARE(child<QLabel>("websiteLabel")->text(), QStringLiteral("(登录到127.0.0.1官网)"));
    QCOMPARE(m_run.username, QStringLiteral("张三"));
    QCOMPARE(m_run.usertimu, QStringLiteral("高数→单选题→4"));
    QCOMPARE(m_run.ser1, m_settings.mainAddress());
    QCOMPARE(m_run.mdbfold, m_run.ser1);
    QCOMPARE(m_run.servers.download3, m_settings.backupAddress());
    QCOMPARE(m_run.online1, 1);
}

void Form1Test::typingCleansNameAndClearsPassword()
{
    writeConfig(QStringLiteral("账号:张三\r\n密码:0123456789abcdef0123456789abcdef\r\n"));
    window();
    QLineEdit *name = child<QLineEdit>("Text1");
    name->setFocus();
    name->setCursorPosition(1);
    QTest::keyClicks(name, QStringLiteral("#"));
    QCOMPARE(name->text(), QStringLiteral("张三"));
    QCOMPARE(name->cursorPosition(), 1);
    QVERIFY(child<QLineEdit>("Text2")->text().isEmpty());
    name->insert(QStringLiteral("“老”"));
    QCOMPARE(name->text(), QStringLiteral("张老三"));
}

void Form1Test::loginLandsInAddQuestion()
{
    QFETCH(bool, postgres);
    if (!startSite(postgres, QStringLiteral("[login]\nadminlist=李四|张三\n")))
        return;
    {
        Result<Connection> local = m_home->openLocal();
        QVERIFY(local.ok());
        QVERIFY(addBanks(
            *local, { QStringLiteral("线代"), QStringLiteral("高数"), QStringLiteral("英语") }));
        QVERIFY(addQuestions(*local, { { QStringLiteral("高数"), QStringLiteral("单选题"), 6 } }));
    }
    writeConfig(QStringLiteral("账号:张三\r\n密码:") + md5(QStringLiteral("secret"), 32)
        + QStringLiteral("\r\n进度:高数→单选题→4\r\n"));
    window();
    m_dialogs.expectInform(2);
    QTest::keyClick(child<QLineEdit>("Text2"), Qt::Key_Return);

    QCOMPARE(m_dialogs.messages(),
        (QStringList { QStringLiteral("登录到127.0.0.1成功！"),
            QStringLiteral("        【用户登录成功】        \r\n\r\n用户进度:高数→"
                           "单选题→4") }));
    QCOMPARE(m_dialogs.lastCaption(), QStringLiteral("已登录:张三"));
    Form11 *form11 = m_window->addQuestionWindow();
    QVERIFY(form11);
    QVERIFY(form11->isVisible());
    QVERIFY(!m_window->isVisible());
    QComboBox *banks = form11->findChild<QComboBox *>(QStringLiteral("Combo1"));
    QStringList listed;
    for (int i = 0; i < banks->count(); ++i)
        listed.append(banks->itemText(i));
    QCOMPARE(listed,
        (QStringList { QStringLiteral("英语"), QStringLiteral("高数"), QStringLiteral("线代") }));
    QCOMPARE(banks->currentText(), QStringLiteral("高数"));
    QCOMPARE(form11->findChild<QLineEdit *>(QStringLiteral("id2"))->text(), QStringLiteral("6"));
    QCOMPARE(
        form11->findChild<QLineEdit *>(QStringLiteral("adder"))->text(), QStringLiteral("张三"));
    QVERIFY(form11->findChild<QPushButton *>(QStringLiteral("Command4"))->isVisible());
    QCOMPARE(m_run.adminlist, QStringLiteral("李四|张三"));
    QCOMPARE(m_run.online1, 0);
    QVERIFY(!m_run.localOnly);
}

void Form1Test::refusedLoginKeepsWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong password") << QStringLiteral("张三") << QStringLiteral("wrong")
                                    << QStringLiteral("密码错误!登录到127.0.0.1官网失败！");
    QTest::newRow("not registered")
        << QStringLiteral("王五") << QStringLiteral("secret")
        << QStringLiteral("        【用户未注册】        \r\n\r\n    用户 王五 还没有注册");
    QTest::newRow("illegal character")
        << QStringLiteral("王 五") << QStringLiteral("secret")
        << QStringLiteral("【错误，名字含有非法字符，请修改登录名字....】");
    QTest::newRow("empty password") << QStringLiteral("王五") << QString()
                                    << QStringLiteral("【密码不能为空值】请填写登录密码。");
}

void Form1Test::refusedLoginKeepsWindow()
{
    if (!startSite(false))
        return;
    QFETCH(QString, name);
    QFETCH(QString, password);
    window();
    child<QLineEdit>("Text1")->setText(name);
    child<QLineEdit>("Text2")->setText(password);
    m_dialogs.expectInform();
    QTest::keyClick(child<QLineEdit>("Text1"), Qt::Key_Return);
    QTEST(m_dialogs.lastMessage(), "message");
    QCOMPARE(m_dialogs.messages().size(), 1);
    QVERIFY(child<QPushButton>("Command1")->isEnabled());
    QVERIFY(child<QPushButton>("Command2")->isEnabled());
    QVERIFY(m_window->isVisible());
    QVERIFY(!m_window->addQuestionWindow());
}

void Form1Test::closedServiceEndsProgram()
{
    if (!startSite(false, QStringLiteral("[login]\nopen=false\noffwhy=年终维护\n")))
        return;
    window();
    QSignalSpy ended(m_window.get(), &Form1::endProgram);
    child<QLineEdit>("Text1")->setText(QStringLiteral("张三"));
    child<QLineEdit>("Text2")->setText(QStringLiteral("secret"));
    m_dialogs.expectInform();
    child<QPushButton>("Command1")->click();
    QCOMPARE(ended.size(), 1);
    QVERIFY(m_dialogs.lastMessage().endsWith(QStringLiteral("服务器返回原因为:年终维护")));
    QVERIFY(!QFile::exists(m_home->filePath(QStringLiteral("config.txt"))));
}

void Form1Test::unreachableWebsite()
{
    window();
    child<QLineEdit>("Text1")->setText(QStringLiteral("张三"));
    child<QLineEdit>("Text2")->setText(QStringLiteral("secret"));
    m_dialogs.expectInform();
    child<QPushButton>("Command1")->click();
    QCOMPARE(m_dialogs.messages(), QStringList { QStringLiteral("登录到127.0.0.1官网失败！\r\n") });
    QVERIFY(child<QPushButton>("Command1")->isEnabled());
    QCOMPARE(child<QLineEdit>("Text2")->text(), md5(QStringLiteral("secret"), 32));
}

void Form1Test::reservedNameOpensLocalWindow()
{
    {
        Result<Connection> local = m_home->openLocal();
        QVERIFY(local.ok());
        QVERIFY(addBanks(*local, { QStringLiteral("本地题库") }));
    }
    window();
    child<QLineEdit>("Text1")->setText(QStringLiteral("丙丁"));
    child<QPushButton>("Command1")->click();
    QVERIFY(m_dialogs.dialogs().isEmpty());
    Form11 *form11 = m_window->addQuestionWindow();
    QVERIFY(form11 && form11->isVisible());
    QComboBox *banks = form11->findChild<QComboBox *>(QStringLiteral("Combo1"));
    QCOMPARE(banks->count(), 1);
    QCOMPARE(banks->itemText(0), QStringLiteral("本地题库"));
    QCOMPARE(form11->findChild<QLabel *>(QStringLiteral("Label1"))->text(),
        QStringLiteral("当前数据库：【本地数据库】"));
    QVERIFY(m_run.localOnly);
}

void Form1Test::registrationOnPostgres()
{
    QUELVO_REQUIRE_POSTGRES(m_pg);
    m_settings = m_pg.settings(m_home->path());
    {
        Result<Connection> server = m_pg.open();
        QVERIFY(server.ok());
        QVERIFY(execute(*server, QStringLiteral("delete from users where username = ?"),
            { QStringLiteral("新用户") }));
        QVERIFY(execute(*server, QStringLiteral("delete from conf")));
        QVERIFY(addBanks(*server, { QStringLiteral("高数") }));
    }
    window();
    child<QLineEdit>("Text1")->setText(QStringLiteral("新用户"));
    child<QLineEdit>("Text2")->setText(QStringLiteral("pw"));
    child<QComboBox>("Combo3")->setCurrentText(m_pg.address());
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    child<QPushButton>("Command2")->click();
    QCOMPARE(m_dialogs.messages(), QStringList { QStringLiteral("【注册成功】") });
    QCOMPARE(m_dialogs.lastCaption(), QStringLiteral("已登录:新用户"));
    QVERIFY(child<QPushButton>("Command1")->isEnabled());
    QVERIFY(child<QPushButton>("Command2")->isEnabled());
    QCOMPARE(child<QLineEdit>("Text2")->text(), md5(QStringLiteral("pw"), 32));
    QVERIFY(m_window->isVisible());

    Result<Connection> server = m_pg.open();
    QVERIFY(server.ok());
    const auto pass
        = selectValue(*server, QStringLiteral("select userpass from users where username = ?"),
            { QStringLiteral("新用户") });
    QVERIFY(pass.ok());
    QCOMPARE(pass->toString(), md5(QStringLiteral("pw"), 32));
}

void Form1Test::registrationLeavesButtonsOn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("banks"); // an empty bank table fails the connectivity test
    QTest::addColumn<bool>("localMarker");
    QTest::addColumn<int>("answer"); // -1: no question asked, 0: 否, 1: 是
    QTest::addColumn<QString>("message");
    QTest::newRow("refused by the checks")
        << QString() << true << false << -1
        << QStringLiteral("【名字不能为空值】请填写登录名字，建议用真名。");
    QTest::newRow("local marker") << QStringLiteral("王五") << true << true << -1
                                  << QStringLiteral("本地库模式不能注册新用户");
    QTest::newRow("server fails the connectivity test")
        << QStringLiteral("王五") << false << false << -1 << QStringLiteral("连接服务器");
    QTest::newRow("answered no") << QStringLiteral("王五") << true << false << 0 << QString();
    QTest::newRow("name taken") << QStringLiteral("张三") << true << false << 1
                                << QStringLiteral("【错误】该用户已注册！");
    QTest::newRow("registered") << QStringLiteral("王五") << true << false << 1
                                << QStringLiteral("【注册成功】");
}

// Whatever registration ends in, the login window stays open and both buttons work again.
void Form1Test::registrationLeavesButtonsOn()
{
    QFETCH(QString, name);
    QFETCH(bool, banks);
    QFETCH(bool, localMarker);
    QFETCH(int, answer);
    QFETCH(QString, message);
    {
        Result<Connection> server = m_home->createServer(m_settings.mainAddress());
        QVERIFY(server.ok());
        QVERIFY(addUserRow(*server, { { QStringLiteral("username"), QStringLiteral("张三") } }));
        if (banks)
            QVERIFY(addBanks(*server, { QStringLiteral("高数") }));
    }
    if (localMarker)
        QVERIFY(writeTextFile(m_home->filePath(QStringLiteral("本地库.txt")), QString()));
    window();
    child<QLineEdit>("Text1")->setText(name);
    child<QLineEdit>("Text2")->setText(QStringLiteral("pw"));
    if (answer >= 0)
        m_dialogs.expectYesNo(answer == 1);
    if (!message.isEmpty())
        m_dialogs.expectInform();
    child<QPushButton>("Command2")->click();
    QVERIFY(m_dialogs.lastMessage().contains(message));
    QVERIFY(child<QPushButton>("Command1")->isEnabled());
    QVERIFY(child<QPushButton>("Command2")->isEnabled());
    QVERIFY(m_window->isVisible());
}

void Form1Test::enterLogsInAfterRegistration()
{
    if (!startSite(false))
        return;
    {
        Result<Connection> server = m_home->createServer(m_settings.mainAddress());
        QVERIFY(server.ok());
        QVERIFY(addBanks(*server, { QStringLiteral("高数") }));
    }
    window();
    child<QLineEdit>("Text1")->setText(QStringLiteral("王五"));
    child<QLineEdit>("Text2")->setText(QStringLiteral("pw"));
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    child<QPushButton>("Command2")->click();
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("【注册成功】"));
    QVERIFY(child<QPushButton>("Command1")->isEnabled());

    // A login refused by its checks leaves the buttons on; Enter in the password box signs the
    // new account in.
    QLineEdit *password = child<QLineEdit>("Text2");
    password->clear();
    m_dialogs.expectInform();
    QTest::keyClick(password, Qt::Key_Return);
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("【密码不能为空值】请填写登录密码。"));
    QVERIFY(child<QPushButton>("Command1")->isEnabled());
    QVERIFY(child<QPushButton>("Command2")->isEnabled());
    password->setText(QStringLiteral("pw"));
    m_dialogs.expectInform(2);
    QTest::keyClick(password, Qt::Key_Return);
    QCOMPARE(m_dialogs.messages().value(2), QStringLiteral("登录到127.0.0.1成功！"));
    QVERIFY(m_window->addQuestionWindow() && m_window->addQuestionWindow()->isVisible());
    QCOMPARE(m_run.username, QStringLiteral("王五"));
}

void Form1Test::registrationAfterNotRegisteredKeepsTheDigest()
{
    if (!startSite(false))
        return;
    {
        Result<Connection> server = m_home->createServer(m_settings.mainAddress());
        QVERIFY(server.ok());
        QVERIFY(addBanks(*server, { QStringLiteral("高数") }));
    }
    window();
    child<QLineEdit>("Text1")->setText(QStringLiteral("新来的"));
    QTest::keyClicks(child<QLineEdit>("Text2"), QStringLiteral("secret"));
    m_dialogs.expectInform();
    child<QPushButton>("Command1")->click();
    QVERIFY(m_dialogs.lastMessage().contains(QStringLiteral("还没有注册")));
    // The box now holds the digest of the typed password; registering keeps it as it is.
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    child<QPushButton>("Command2")->click();
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("【注册成功】"));
    Result<Connection> server = m_home->createServer(m_settings.mainAddress());
    QVERIFY(server.ok());
    const auto pass
        = selectValue(*server, QStringLiteral("select userpass from users where username = ?"),
            { QStringLiteral("新来的") });
    QVERIFY(pass.ok());
    QCOMPARE(pass->toString(), md5(QStringLiteral("secret"), 32));
}

void Form1Test::closingSavesNothing()
{
    const QString saved = QStringLiteral("账号:张三\r\n密码:x\r\n进度:\r\n");
    writeConfig(saved);
    window();
    QSignalSpy ended(m_window.get(), &Form1::endProgram);
    child<QLineEdit>("Text1")->setText(QStringLiteral("李四"));
    m_window->close();
    QCOMPARE(ended.size(), 1);
    QFile file(m_home->filePath(QStringLiteral("config.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), encodeAnsi(saved));
}

void Form1Test::linkLabels()
{
    window();
    const QString notice
        = QStringLiteral("即将打开官网下载页面，请下载后确保现在已运行的《Quelvo》已经"
                         "退出，再解压覆盖文件并重新打开刷题软件。");
    m_dialogs.expectInform(2);
    QTest::mouseClick(child<QLabel>("Label9"), Qt::LeftButton);
    QTest::mouseClick(child<QLabel>("Label10"), Qt::LeftButton);
    QCOMPARE(m_dialogs.messages(), (QStringList { notice, notice }));
    QCOMPARE(m_dialogs.openedUrls(),
        (QStringList { m_settings.websiteUrl + QStringLiteral("/showpluspic.asp?id=53"),
            m_settings.shopUrl }));

    // Without a browser the user is told where to go instead of being left waiting.
    m_dialogs.clearRecord();
    m_dialogs.setBrowserAvailable(false);
    m_dialogs.expectInform(2);
    QTest::mouseClick(child<QLabel>("Label10"), Qt::LeftButton);
    QCOMPARE(m_dialogs.messages(),
        (QStringList { notice,
            QStringLiteral("【打开网页失败】没有找到能打开网页的浏览器，请在浏览器里打开：")
                + m_settings.shopUrl }));
}

void Form1Test::oldFormPasswordIsNotSentAsTypedAndTheOwnerIsSentToTheWebsite()
{
    // An account registered by an old version with a 31-character password, kept on the server
    // and in config.txt as typed: only its digest is sent, which the site refuses, and the user
    // learns how to get in again. The typed text never crosses the wire.
    const QString typed(31, QLatin1Char('p'));
    if (!startSite(false))
        return;
    {
        Result<Connection> server = m_home->createServer(m_settings.mainAddress());
        QVERIFY(server.ok());
        QVERIFY(addUserRow(*server,
            { { QStringLiteral("username"), QStringLiteral("老用户") },
                { QStringLiteral("userpass"), typed } }));
    }
    writeConfig(QStringLiteral("账号:老用户\r\n密码:") + typed + QStringLiteral("\r\n进度:\r\n"));
    window();
    QCOMPARE(child<QLineEdit>("Text2")->text(), typed);
    m_dialogs.expectInform(2);
    child<QPushButton>("Command1")->click();
    QCOMPARE(m_dialogs.messages().value(0), QStringLiteral("密码错误!登录到127.0.0.1官网失败！"));
    QVERIFY(m_dialogs.lastMessage().startsWith(QStringLiteral("【长密码账号请到官网重设密码】")));
    QVERIFY(child<QPushButton>("Command1")->isEnabled());
    QCOMPARE(child<QLineEdit>("Text2")->text(), md5(typed, 32));
}

void Form1Test::startUpReportsBadSettingsAndAccountFile()
{
    m_home->writeIni(QStringLiteral("[website]\ntimeout_seconds=0\n"));
    const Settings loaded = m_home->settings();
    m_settings.problems = loaded.problems;
    QFile file(m_home->filePath(QStringLiteral("config.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(65 * 1024, 'x'));
    file.close();
    m_dialogs.expectInform();
    window();
    QCOMPARE(m_dialogs.dialogs().size(), 1);
    QCOMPARE(m_dialogs.dialogs().first().icon, Interaction::Icon::Warning);
    const QStringList lines = m_dialogs.lastMessage().split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0),
        QStringLiteral("tikedit.ini 的设置 [website] timeout_seconds 的值“0”无效（应为 1 到 3600 "
                       "的整数），已改用默认值 30。"));
    QVERIFY2(lines.at(1).startsWith(QStringLiteral("【账号文件过大】")), qPrintable(lines.at(1)));
    QVERIFY(child<QLineEdit>("Text1")->text().isEmpty());
    QCOMPARE(file.size(), 65 * 1024); // reported, not replaced
}

void Form1Test::closingSaveUpdatesOnlyTheExactName()
{
    // "a_b" as a raw LIKE pattern would match "axb" too.
    {
        Result<Connection> local = m_home->openLocal();
        QVERIFY(local.ok());
        for (const char *name : { "a_b", "axb" })
            QVERIFY(addUserRow(*local,
                { { QStringLiteral("username"), QString::fromLatin1(name) },
                    { QStringLiteral("timu"), QStringLiteral("旧→单选题→1") } }));
    }
    m_run = initialRunVariables(m_settings);
    m_run.username = QStringLiteral("a_b");
    saveAndClose(m_settings, m_run, QStringLiteral("高数"), m_dialogs);
    QVERIFY(m_dialogs.dialogs().isEmpty());
    Result<Connection> local = m_home->openLocal();
    QVERIFY(local.ok());
    const auto rows
        = selectRows(*local, QStringLiteral("select username, timu from users order by username"));
    QVERIFY(rows.ok());
    QCOMPARE(rows->size(), 2);
    QCOMPARE(rows->at(0).text(QStringLiteral("timu")), QStringLiteral("高数→单选题→1"));
    QCOMPARE(rows->at(1).text(QStringLiteral("username")), QStringLiteral("axb"));
    QCOMPARE(rows->at(1).text(QStringLiteral("timu")), QStringLiteral("旧→单选题→1"));
}

void Form1Test::closingSaveFailures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("written");
    const QString kept
        = QStringLiteral("【错误】账号文件 config.txt 没有保存，原来的文件保持不变：");
    const QString retype = QStringLiteral("。下次打开软件时可能需要重新输入账号和密码。");
    QTest::newRow("unknown code page")
        << QStringLiteral("code page")
        << QStringList { kept
               + QStringLiteral("tikedit.ini 的设置 [service] ansi_code_page 的代码页“NO-SUCH-PAGE”"
                                "无法识别，请改正该设置（例如 GBK）")
               + retype }
        << false;
    QTest::newRow("config.txt cannot be replaced")
        << QStringLiteral("folder") << QStringList { kept + QStringLiteral("无法写入文件 ") }
        << false;
    QTest::newRow("local database unusable")
        << QStringLiteral("database")
        << QStringList { QStringLiteral(
               "【错误】进度没有保存到本地数据库(3704[数据库无法连接])：本地数据库文件 ") }
        << true;
}

void Form1Test::closingSaveFailures()
{
    QFETCH(QString, failure);
    QFETCH(QStringList, messages);
    QFETCH(bool, written);
    const QString config = m_home->filePath(QStringLiteral("config.txt"));
    if (failure == QLatin1String("code page"))
        m_settings.ansiCodePage = QStringLiteral("NO-SUCH-PAGE");
    else if (failure == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(config)); // a folder where the file should go
    else
        QVERIFY(writeTextFile(
            m_home->filePath(QStringLiteral("anguidb.sqlite")), QString(8192, QLatin1Char('x'))));
    m_run = initialRunVariables(m_settings);
    m_run.username = QStringLiteral("张三");
    m_run.userpass = md5(QStringLiteral("secret"), 32);
    m_dialogs.expectInform();
    saveAndClose(m_settings, m_run, QStringLiteral("高数"), m_dialogs);
    QCOMPARE(m_dialogs.messages().size(), 1);
    const QString shown = m_dialogs.lastMessage();
    QVERIFY2(shown.startsWith(messages.first()), qPrintable(shown));
    if (failure == QLatin1String("folder"))
        QVERIFY2(shown.contains(QStringLiteral("磁盘已满或没有写入权限：")), qPrintable(shown));
    if (failure == QLatin1String("database"))
        QVERIFY(shown.endsWith(QStringLiteral("。账号和进度仍会保存到 config.txt。")));
    QCOMPARE(QFileInfo(config).isFile(), written);
    if (written)
        QCOMPARE(readAccountFile(m_home->path(), m_settings.ansiCodePage).usertimu,
            QStringLiteral("高数→单选题→1"));
}

void Form1Test::messageBoxesSpeakChinese_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("inform") << QStringLiteral("inform") << QStringList { QStringLiteral("确定") };
    QTest::newRow("confirm") << QStringLiteral("confirm")
                             << QStringList { QStringLiteral("确定"), QStringLiteral("取消") };
    QTest::newRow("askYesNo") << QStringLiteral("askYesNo")
                              << QStringList { QStringLiteral("是"), QStringLiteral("否") };
    QTest::newRow("askYesNoCancel")
        << QStringLiteral("askYesNoCancel")
        << QStringList { QStringLiteral("是"), QStringLiteral("否"), QStringLiteral("取消") };
}

void Form1Test::messageBoxesSpeakChinese()
{
    // What both programs install at start; once is enough for the whole test program.
    static const bool installed = installChineseTranslation(*QCoreApplication::instance());
    QVERIFY2(installed, "qtbase_zh_CN not found (Debian: qt6-translations-l10n)");
    QFETCH(QString, verb);
    QFETCH(QStringList, buttons);

    QWidget owner;
    owner.show();
    QtInteraction dialogs(&owner);
    QStringList shown;
    bool found = false;
    // The box runs its own event loop: read it from a timer while it is open, then close it.
    QTimer reader;
    reader.setInterval(20);
    connect(&reader, &QTimer::timeout, &owner, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        found = true;
        for (QAbstractButton *button : box->buttons())
            shown << button->text().remove(QLatin1Char('&')).section(QLatin1Char('('), 0, 0);
        reader.stop();
        box->reject();
        if (box->isVisible())
            box->done(QMessageBox::Cancel);
    });
    reader.start();
    if (verb == QLatin1String("inform"))
        dialogs.inform(QStringLiteral("已保存"));
    else if (verb == QLatin1String("confirm"))
        dialogs.confirm(QStringLiteral("继续吗？"));
    else if (verb == QLatin1String("askYesNo"))
        dialogs.askYesNo(QStringLiteral("继续吗？"));
    else
        dialogs.askYesNoCancel(QStringLiteral("保存吗？"));
    QVERIFY(found);
    shown.sort();
    buttons.sort();
    QCOMPARE(shown, buttons);
}

void Form1Test::fileDialogSpeaksChinese()
{
    static const bool installed = installChineseTranslation(*QCoreApplication::instance());
    QVERIFY2(installed, "qtbase_zh_CN not found (Debian: qt6-translations-l10n)");
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QCOMPARE(QLocale(), chinese);
    QDir folder(m_home->path());
    QVERIFY(folder.mkpath(QStringLiteral("图片")));
    const QString existing = folder.filePath(QStringLiteral("旧图.bmp"));
    QVERIFY(writeTextFile(existing, QString(3000, QLatin1Char('x'))));

    // The dialog's list: sizes and dates in Chinese, and 文件夹 where Qt's texts say "Folder".
    QFileSystemModel files;
    FileListModel list;
    list.setSourceModel(&files);
    const QModelIndex root = list.mapFromSource(files.setRootPath(m_home->path()));
    QTRY_VERIFY(files.index(existing).isValid()
        && files.index(folder.filePath(QStringLiteral("图片"))).isValid());
    const auto shown = [&](const QString &path, int column) {
        const QModelIndex row = list.mapFromSource(files.index(path));
        return list.index(row.row(), column, root).data().toString();
    };
    QCOMPARE(shown(folder.filePath(QStringLiteral("图片")), 2), QStringLiteral("文件夹"));
    QCOMPARE(shown(existing, 1), QStringLiteral("2.9 kB"));
    QCOMPARE(shown(existing, 3),
        chinese.toString(QFileInfo(existing).lastModified(), QLocale::ShortFormat));

    // The dialog opens at a size that shows every column and saves over a file without asking.
    QWidget owner;
    owner.show();
    QtInteraction dialogs(&owner);
    QSize dialogSize;
    bool listed = false;
    QTimer::singleShot(0, &owner, [&] {
        auto *dialog = owner.findChild<QFileDialog *>();
        QVERIFY(dialog);
        dialogSize = dialog->size();
        listed = dynamic_cast<FileListModel *>(dialog->proxyModel());
        dialog->selectFile(existing);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    const auto chosen = dialogs.pickFile(Interaction::FileMode::Save,
        QStringLiteral("位图 (*.bmp)"), QStringLiteral("保存"), m_home->path());
    QCOMPARE(chosen, std::optional<QString>(existing));
    QCOMPARE(dialogSize, QSize(860, 520).boundedTo(owner.screen()->availableGeometry().size()));
    QVERIFY(listed);
}

QTEST_MAIN(Form1Test)
#include "tst_form1.moc"
