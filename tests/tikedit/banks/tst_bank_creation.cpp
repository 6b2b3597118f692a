#include "banks/bank_creation.h"
#include "data/database.h"
#include "data/query.h"
#include "error_text.h"
#include "signin/run_variables.h"
#include "site_process.h"
#include "sqlite_home_fixture.h"
#include "support/scripted_interaction.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kServerAddress = QStringLiteral("127.0.0.1,5002");

QList<Row> banks(Connection &db)
{
    const Result<QList<Row>> rows
        = selectRows(db, QStringLiteral("SELECT * FROM alltype ORDER BY id"));
    return rows ? *rows : QList<Row>();
}

} // namespace

// "创建" against a SQLite stand-in server, with the reference website taking the notices.
class BankCreationTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void declinedDoesNothing();
    void emptyNameIsRefused();
    void newBankGetsOneRowEach();
    void bankOnServerWritesNothing();
    void bankOnlyLocalGetsItsServerRow();
    void namesMatchExactly();
    void localFailureWithdrawsTheServerRow();
    void unreachableServerWritesNothing();
    void localOnlySession();

private:
    BankCreation create(const QString &bank);
    QStringList notices();

    QTemporaryDir m_siteDir;
    QString m_ini;
    SiteProcess m_site;
    std::unique_ptr<SqliteHome> m_home;
    Settings m_settings;
    RunVariables m_run;
    ScriptedInteraction m_dialogs;
    std::optional<Connection> m_server;
    std::optional<Connection> m_local;
    // The notices the current case sends: it ends once the website has recorded them all, so
    // none arrives after the next case cleared the records.
    int m_noticesSent = 0;
};

void BankCreationTest::initTestCase()
{
    m_ini = m_siteDir.filePath(QStringLiteral("quelvo-site.ini"));
    QVERIFY(writeTextFile(m_ini,
        QStringLiteral("[database]\ntemplate=sqlite:{home}/servers/ag2-{host}-{port}.sqlite\n"
                       "address=127.0.0.1,5002\n[keyid]\nconstant=7391\n[records]\nfile=")
            + m_siteDir.filePath(QStringLiteral("records.jsonl")) + QLatin1Char('\n')));
    QVERIFY2(m_site.start(m_ini), qPrintable(m_site.error()));
}

void BankCreationTest::init()
{
    QFile::remove(m_siteDir.filePath(QStringLiteral("records.jsonl")));
    m_server.reset();
    m_local.reset();
    m_home = std::make_unique<SqliteHome>();
    m_settings = m_home->settings();
    m_settings.websiteUrl = m_site.baseUrl();
    m_run = initialRunVariables(m_settings);
    m_run.username = QStringLiteral("张三");
    m_run.userpass = QStringLiteral("0123456789abcdef0123456789abcdef");
    m_dialogs = ScriptedInteraction();
    m_noticesSent = 0;
    Result<Connection> server = m_home->createServer(kServerAddress);
    QVERIFY2(server.ok(), qPrintable(errorText(server)));
    m_server.emplace(std::move(server).value());
    Result<Connection> local = m_home->openLocal();
    QVERIFY2(local.ok(), qPrintable(errorText(local)));
    m_local.emplace(std::move(local).value());
}

void BankCreationTest::cleanup()
{
    QTRY_COMPARE(notices().size(), m_noticesSent);
}

BankCreation BankCreationTest::create(const QString &bank)
{
    return createBank(bank, kServerAddress, m_settings, m_run, m_dialogs);
}

// The notices the website recorded, as "mantype=… check=…" lines.
QStringList BankCreationTest::notices()
{
    const SiteCommand list = runSiteCommand(
        { QStringLiteral("list"), QStringLiteral("notices"), QStringLiteral("--config"), m_ini });
    return list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void BankCreationTest::declinedDoesNothing()
{
    m_dialogs.expectYesNo(false);
    QCOMPARE(create(QStringLiteral("新库")).end, BankCreationEnd::Declined);
    QCOMPARE(m_dialogs.dialogs().value(0).title, QStringLiteral("是否建新库"));
    QCOMPARE(m_dialogs.dialogs().value(0).text,
        QStringLiteral("确定要创建新题库【新库】吗？如果已有不会重复创建.."));
    QVERIFY(banks(*m_server).isEmpty() && banks(*m_local).isEmpty());
    QTest::qWait(300);
    QVERIFY(notices().isEmpty());
}

void BankCreationTest::emptyNameIsRefused()
{
    for (const QString &name : { QString(), QStringLiteral("  ") }) {
        m_dialogs.expectInform();
        QCOMPARE(create(name).end, BankCreationEnd::Refused);
        QVERIFY(m_dialogs.lastMessage().startsWith(QStringLiteral("【错误】题库名不能为空")));
    }
    QVERIFY(banks(*m_server).isEmpty() && banks(*m_local).isEmpty());
    QVERIFY(m_dialogs.allAnswered());
}

void BankCreationTest::newBankGetsOneRowEach()
{
    const QString bank = QStringLiteral("C++ & 数学#1");
    m_noticesSent = 1;
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const BankCreation creation = create(bank);
    QCOMPARE(creation.end, BankCreationEnd::Created);
    QCOMPARE(creation.download, kServerAddress);
    QCOMPARE(m_dialogs.lastMessage(),
        QStringLiteral("【本地库+服务器】题库【C++ & 数学#1】已创建成功！(已有不会重复创建)"));

    const QList<Row> serverRows = banks(*m_server);
    QCOMPARE(serverRows.size(), 1);
    const Row &row = serverRows[0];
    QCOMPARE(row.text("mantype"), bank);
    QCOMPARE(row.text("openok"), QStringLiteral("close"));
    QCOMPARE(row.text("username"), QStringLiteral("张三"));
    QCOMPARE(row.text("buypass"), m_settings.buypass);
    QCOMPARE(row.integer("candownload"), 5);
    QCOMPARE(row.integer("buyp"), 88);
    QCOMPARE(row.integer("download", -1), 0);
    QVERIFY(
        row.dateTime("stime") >= before && row.dateTime("stime") <= QDateTime::currentDateTime());

    const QList<Row> localRows = banks(*m_local);
    QCOMPARE(localRows.size(), 1);
    QCOMPARE(localRows[0].text("mantype"), bank);
    for (const char *column :
        { "username", "stime", "buypass", "download", "openok", "buyp", "candownload" })
        QVERIFY2(localRows[0].isNull(QLatin1String(column)), column);

    // The notice carries the name as it is, with a keyid the website accepts.
    QTRY_COMPARE(notices().size(), m_noticesSent);
    const QString notice = notices().value(0);
    QVERIFY2(notice.contains(QStringLiteral("\tmantype=C++ & 数学#1\t"))
            && notice.contains(QStringLiteral("\tusername=张三\t"))
            && !notice.contains(QStringLiteral("keyiderr")),
        qPrintable(notice));
}

void BankCreationTest::bankOnServerWritesNothing()
{
    QVERIFY(insertRow(*m_server, QStringLiteral("alltype"),
        { { QStringLiteral("mantype"), QStringLiteral("旧库") } })
                .ok());
    m_noticesSent = 1;
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QCOMPARE(create(QStringLiteral("旧库")).end, BankCreationEnd::Exists);
    QVERIFY2(m_dialogs.lastMessage().contains(QStringLiteral("【服务器】上已有题库【旧库】")),
        qPrintable(m_dialogs.lastMessage()));
    QCOMPARE(banks(*m_server).size(), 1);
    QVERIFY(banks(*m_local).isEmpty()); // even though the local database lacks it
}

void BankCreationTest::bankOnlyLocalGetsItsServerRow()
{
    QVERIFY(insertRow(*m_local, QStringLiteral("alltype"),
        { { QStringLiteral("mantype"), QStringLiteral("本地库") } })
                .ok());
    m_noticesSent = 1;
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QCOMPARE(create(QStringLiteral("本地库")).end, BankCreationEnd::Created);
    QCOMPARE(banks(*m_server).size(), 1);
    QCOMPARE(banks(*m_local).size(), 1);
}

void BankCreationTest::namesMatchExactly()
{
    QVERIFY(insertRow(*m_server, QStringLiteral("alltype"),
        { { QStringLiteral("mantype"), QStringLiteral("A_") } })
                .ok());
    // Every confirmed creation tells the website, the one that finds the bank too.
    m_noticesSent = 4;
    for (const QString &name :
        { QStringLiteral("AB"), QStringLiteral("A%"), QStringLiteral("O'Neil") }) {
        m_dialogs.expectYesNo(true);
        m_dialogs.expectInform();
        QCOMPARE(create(name).end, BankCreationEnd::Created);
    }
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QCOMPARE(create(QStringLiteral("O'Neil")).end, BankCreationEnd::Exists);
    QCOMPARE(banks(*m_server).size(), 4);
    QCOMPARE(banks(*m_local).size(), 3);
}

void BankCreationTest::localFailureWithdrawsTheServerRow()
{
    QVERIFY(execute(*m_local,
        QStringLiteral("CREATE TRIGGER full_disk BEFORE INSERT ON alltype "
                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END"))
                .ok());
    m_noticesSent = 2; // the notice goes out before the rows are written
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QCOMPARE(create(QStringLiteral("新库")).end, BankCreationEnd::Failed);
    QVERIFY2(m_dialogs.lastMessage().contains(QStringLiteral("已撤回")),
        qPrintable(m_dialogs.lastMessage()));
    QVERIFY(banks(*m_server).isEmpty());

    // A retry works once the local database takes rows again.
    QVERIFY(execute(*m_local, QStringLiteral("DROP TRIGGER full_disk")).ok());
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QCOMPARE(create(QStringLiteral("新库")).end, BankCreationEnd::Created);
    QCOMPARE(banks(*m_server).size(), 1);
    QCOMPARE(banks(*m_local).size(), 1);
}

void BankCreationTest::unreachableServerWritesNothing()
{
    m_noticesSent = 1; // the notice goes out before the server is reached
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    const BankCreation creation = createBank(
        QStringLiteral("新库"), QStringLiteral("127.0.0.1,5999"), m_settings, m_run, m_dialogs);
    QCOMPARE(creation.end, BankCreationEnd::Failed);
    QVERIFY(m_dialogs.lastMessage().contains(QStringLiteral("3704")));
    QVERIFY(banks(*m_local).isEmpty());
}

void BankCreationTest::localOnlySession()
{
    m_run.localOnly = true;
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QCOMPARE(create(QStringLiteral("练习库")).end, BankCreationEnd::Created);
    QVERIFY(m_dialogs.lastMessage().contains(QStringLiteral("只用本地库")));
    QCOMPARE(banks(*m_local).size(), 1);
    QVERIFY(banks(*m_server).isEmpty());
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QCOMPARE(create(QStringLiteral("练习库")).end, BankCreationEnd::Exists);
    QCOMPARE(banks(*m_local).size(), 1);
    QTest::qWait(300);
    QVERIFY(notices().isEmpty());
}

QTEST_GUILESS_MAIN(BankCreationTest)
#include "tst_bank_creation.moc"
