#include "authoring/add_question_opening.h"
#include "authoring/bank_list.h"
#include "authoring/question_type_boxes.h"
#include "authoring/save_and_close.h"
#include "authoring/sequence_number.h"
#include "data/query.h"
#include "database_rows.h"
#include "error_text.h"
#include "postgres_fixture.h"
#include "signin/account_file.h"
#include "signin/run_variables.h"
#include "sqlite_home_fixture.h"
#include "support/scripted_interaction.h"

#include <QDir>
#include <QFile>
#include <QTest>

class AddQuestionModelTest : public QObject
{
    Q_OBJECT

private slots:
    void typeBoxes_data();
    void typeBoxes();
    void numericText_data();
    void numericText();
    void sequenceNumber_data();
    void sequenceNumber();
    void bankListNewestFirst();
    void bankListFromPostgres();
    void bankListFailure();
    void opening_data();
    void opening();
    void progressOnClose_data();
    void progressOnClose();
    void closingUpdatesUsersRowAndConfig();
    void closingWithoutUsersRowStillWritesConfig();
};

void AddQuestionModelTest::typeBoxes_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<bool>("hasMessage");
    QTest::addColumn<bool>("clearQuestion");
    QTest::addColumn<QString>("answer"); // "*" = kept
    QTest::addColumn<QString>("why0"); // "*" = kept
    QTest::addColumn<QString>("optionA");
    QTest::addColumn<QString>("optionB");
    QTest::addColumn<bool>("showRowsEF");

    const QString kept = QStringLiteral("*");
    QTest::newRow("单选题") << 0 << false << false << kept << kept << QString() << QString()
                            << true;
    QTest::newRow("多选题") << 1 << false << false << kept << kept << QString() << QString()
                            << true;
    QTest::newRow("判断题") << 2 << false << true << kept << QStringLiteral("--")
                            << QStringLiteral("正确") << QStringLiteral("错误") << false;
    QTest::newRow("填空题") << 3 << true << true << QStringLiteral("任意") << QStringLiteral("--")
                            << QString() << QString() << true;
    QTest::newRow("应用题") << 4 << true << true << QStringLiteral("任意") << QStringLiteral("--")
                            << QString() << QString() << true;
}

void AddQuestionModelTest::typeBoxes()
{
    QFETCH(int, box);
    const QuestionType type = kTypeBoxes.at(box);
    const TypeTickEffect effect = typeTickEffect(type);
    QTEST(!effect.message.isEmpty(), "hasMessage");
    if (!effect.message.isEmpty())
        QCOMPARE(effect.message,
            questionTypeText(type)
                + QStringLiteral("添加方式：请把答案保存在选项A-F，或参考条款，如果是截图也"
                                 "保存在选项A。题目如果非单选文字，也可以截图保存在题目里。"));
    QTEST(effect.clearQuestion, "clearQuestion");
    QTEST(effect.answer.value_or(QStringLiteral("*")), "answer");
    QTEST(effect.why0.value_or(QStringLiteral("*")), "why0");
    QTEST(effect.options[0], "optionA");
    QTEST(effect.options[1], "optionB");
    for (int i = 2; i < 6; ++i)
        QVERIFY(effect.options[i].isEmpty());
    QCOMPARE(effect.nandu, QStringLiteral("普通"));
    QTEST(effect.showRowsEF, "showRowsEF");
}

void AddQuestionModelTest::numericText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("guarded");

    for (const char *number : { "7", "-3", "+2", "7.9", ".5", "7.", "1e3", "2.5E-2", " 12 " })
        QTest::newRow(number) << QString::fromLatin1(number) << QString::fromLatin1(number);
    for (const char *other : { "", " ", "7a", "a7", "1e", "--1", "1 2", "0x10", "." })
        QTest::newRow(qPrintable(QStringLiteral("not: '%1'").arg(QLatin1String(other))))
            << QString::fromLatin1(other) << QStringLiteral("0");
}

void AddQuestionModelTest::numericText()
{
    QFETCH(QString, text);
    QTEST(guardSequenceNumber(text), "guarded");
}

void AddQuestionModelTest::sequenceNumber_data()
{
    QTest::addColumn<QString>("bank");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected");

    QTest::newRow("highest of bank and type") << QStringLiteral("高数") << 0 << QStringLiteral("7");
    QTest::newRow("other type") << QStringLiteral("高数") << 2 << QStringLiteral("2");
    QTest::newRow("no question of the type") << QStringLiteral("高数") << 3 << QStringLiteral("0");
    QTest::newRow("unknown bank") << QStringLiteral("线代") << 0 << QStringLiteral("0");
    QTest::newRow("bank with apostrophe") << QStringLiteral("O'Neil") << 0 << QStringLiteral("4");
    QTest::newRow("underscore matches only itself")
        << QStringLiteral("A_") << 0 << QStringLiteral("1");
    QTest::newRow("no box ticked") << QStringLiteral("高数") << -1 << QStringLiteral("0");
}

void AddQuestionModelTest::sequenceNumber()
{
    SqliteHome home;
    Result<Connection> local = home.openLocal();
    QVERIFY(local.ok());
    QVERIFY(addQuestions(*local,
        { { QStringLiteral("高数"), QStringLiteral("单选题"), 3 },
            { QStringLiteral("高数"), QStringLiteral("单选题"), 7 },
            { QStringLiteral("高数"), QStringLiteral("判断题"), 2 },
            { QStringLiteral("O'Neil"), QStringLiteral("单选题"), 4 },
            { QStringLiteral("A_"), QStringLiteral("单选题"), 1 },
            { QStringLiteral("AB"), QStringLiteral("单选题"), 9 } }));

    QFETCH(QString, bank);
    QFETCH(int, type);
    const QuestionType ticked = type < 0 ? QuestionType::None : kTypeBoxes.at(type);
    QTEST(highestSequenceNumber(*local, bank, ticked), "expected");
}

void AddQuestionModelTest::bankListNewestFirst()
{
    SqliteHome home;
    {
        Result<Connection> local = home.openLocal();
        QVERIFY(local.ok());
        QVERIFY(addBanks(*local,
            { QStringLiteral("旧题库"), QString::fromUtf8(""), QStringLiteral("中题库"),
                QStringLiteral("新题库") }));
    }
    const auto banks = loadBankList(home.settings(), BankSource {});
    QVERIFY(banks.ok());
    QCOMPARE(*banks,
        (QStringList {
            QStringLiteral("新题库"), QStringLiteral("中题库"), QStringLiteral("旧题库") }));
}

void AddQuestionModelTest::bankListFromPostgres()
{
    PostgresFixture pg;
    QUELVO_REQUIRE_POSTGRES(pg);
    SqliteHome home;
    {
        Result<Connection> server = pg.open();
        QVERIFY(server.ok());
        QVERIFY(
            addBanks(*server, { QStringLiteral("服务器题库一"), QStringLiteral("服务器题库二") }));
    }
    const auto banks = loadBankList(pg.settings(home.path()), BankSource { true, pg.address() });
    QVERIFY2(banks.ok(), qPrintable(errorText(banks)));
    QCOMPARE(
        *banks, (QStringList { QStringLiteral("服务器题库二"), QStringLiteral("服务器题库一") }));
}

void AddQuestionModelTest::bankListFailure()
{
    SqliteHome home;
    const BankSource source { true, QStringLiteral("10.255.255.1,1") };
    const auto banks = loadBankList(home.settings(), source);
    QVERIFY(!banks.ok());
    const QString message = bankListFailureMessage(source, banks.error());
    QVERIFY2(message.startsWith(
                 QStringLiteral("【错误】无法从服务器【10.255.255.1,1】读取题库列表(3704)")),
        qPrintable(message));
}

void AddQuestionModelTest::opening_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("adminlist");
    QTest::addColumn<int>("ser1Line"); // which download the run's ser1 equals, 0 = none
    QTest::addColumn<QString>("serverBox");
    QTest::addColumn<bool>("administrator");

    QTest::newRow("administrator on main line")
        << QStringLiteral("管理员") << QStringLiteral("张三|管理员") << 1
        << QStringLiteral("主服务器1线 - 甲址") << true;
    QTest::newRow("part of an administrator's name")
        << QStringLiteral("管理") << QStringLiteral("张三|管理员") << 3
        << QStringLiteral("备服务器1线 - 乙址") << false;
    QTest::newRow("typed address")
        << QStringLiteral("张三") << QString() << 0 << QStringLiteral("127.0.0.1,1433") << false;
}

void AddQuestionModelTest::opening()
{
    QFETCH(QString, username);
    QFETCH(QString, adminlist);
    QFETCH(int, ser1Line);
    Settings settings;
    RunVariables run = initialRunVariables(settings);
    run.username = username;
    run.adminlist = adminlist;
    run.ser1 = ser1Line == 0 ? QStringLiteral("127.0.0.1,1433")
                             : run.servers.addresses().at(ser1Line - 1);

    const AddQuestionOpening opening = addQuestionOpening(run, QTime(10, 20, 37));
    QCOMPARE(opening.variables.download, run.ser1);
    QCOMPARE(opening.variables.senum, 37);
    QCOMPARE(opening.variables.why0save, QStringLiteral("【案例分析题】"));
    QVERIFY(opening.variables.timu0save.isEmpty());
    QTEST(opening.serverBoxText, "serverBox");
    QCOMPARE(opening.adder, username);
    QCOMPARE(opening.databaseIndicator, QStringLiteral("当前数据库：→【服务器】+【本地数据库】"));
    QTEST(opening.administrator, "administrator");
    QVERIFY(opening.banks.fromServer); // online1 starts at 1
    QCOMPARE(opening.banks.address, run.ser1);

    run.online1 = 0;
    QVERIFY(!addQuestionOpening(run, QTime()).banks.fromServer);
    run.online1 = 1;
    run.localOnly = true;
    const AddQuestionOpening local = addQuestionOpening(run, QTime());
    QVERIFY(!local.banks.fromServer);
    QCOMPARE(local.databaseIndicator, QStringLiteral("当前数据库：【本地数据库】"));
}

void AddQuestionModelTest::progressOnClose_data()
{
    QTest::addColumn<QString>("bankBox");
    QTest::addColumn<QString>("progress");

    const QString old = QStringLiteral("旧题库→多选题→5");
    QTest::newRow("bank chosen") << QStringLiteral("高数") << QStringLiteral("高数→单选题→1");
    QTest::newRow("prompt") << QStringLiteral("请选择题库") << old;
    QTest::newRow("initial prompt") << QStringLiteral("请您选择题库") << old;
    QTest::newRow("empty box") << QString() << old;
    QTest::newRow("blank box") << QStringLiteral("  ") << old;
}

void AddQuestionModelTest::progressOnClose()
{
    QFETCH(QString, bankBox);
    QTEST(::progressOnClose(bankBox, QStringLiteral("旧题库→多选题→5")), "progress");
}

void AddQuestionModelTest::closingUpdatesUsersRowAndConfig()
{
    SqliteHome home;
    {
        Result<Connection> local = home.openLocal();
        QVERIFY(local.ok());
        for (const QString &name : { QStringLiteral("张三"), QStringLiteral("张四") })
            QVERIFY(addUserRow(*local,
                { { QStringLiteral("username"), name },
                    { QStringLiteral("timu"), QStringLiteral("旧→单选题→1") } }));
    }
    const Settings settings = home.settings();
    RunVariables run = initialRunVariables(settings);
    run.username = QStringLiteral("张三");
    run.userpass = QStringLiteral("0123456789abcdef0123456789abcdef");
    ScriptedInteraction ui;
    saveAndClose(settings, run, QStringLiteral("高数"), ui);
    QVERIFY(ui.dialogs().isEmpty());
    QCOMPARE(run.usertimu, QStringLiteral("高数→单选题→1"));

    Result<Connection> local = home.openLocal();
    QVERIFY(local.ok());
    const auto rows = selectRows(*local, QStringLiteral("select * from users order by username"));
    QVERIFY(rows.ok());
    QCOMPARE(rows->at(0).text(QStringLiteral("timu")), QStringLiteral("高数→单选题→1"));
    QVERIFY(rows->at(0).dateTime(QStringLiteral("stime")).isValid());
    QCOMPARE(rows->at(1).text(QStringLiteral("timu")), QStringLiteral("旧→单选题→1"));
    QVERIFY(rows->at(1).isNull(QStringLiteral("stime")));

    QCOMPARE(readAccountFile(home.path(), QStringLiteral("GBK")),
        (SavedAccount { run.username, run.userpass, QStringLiteral("高数→单选题→1") }));
}

void AddQuestionModelTest::closingWithoutUsersRowStillWritesConfig()
{
    SqliteHome home;
    const Settings settings = home.settings();
    RunVariables run = initialRunVariables(settings);
    run.username = QStringLiteral("新人");
    run.usertimu = QStringLiteral("旧题库→判断题→2");
    ScriptedInteraction ui;
    saveAndClose(settings, run, QString(), ui);
    QVERIFY(ui.dialogs().isEmpty());
    QCOMPARE(readAccountFile(home.path(), QStringLiteral("GBK")),
        (SavedAccount { QStringLiteral("新人"), QString(), QStringLiteral("旧题库→判断题→2") }));
    Result<Connection> local = home.openLocal();
    QVERIFY(local.ok());
    QCOMPARE(selectValue(*local, QStringLiteral("select count(*) from users"))->toInt(), 0);
}

QTEST_GUILESS_MAIN(AddQuestionModelTest)
#include "tst_add_question_model.moc"
