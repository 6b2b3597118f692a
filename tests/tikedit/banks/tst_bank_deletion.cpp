#include "banks/bank_deletion.h"
#include "data/query.h"
#include "maintenance_databases.h"
#include "support/scripted_interaction.h"

#include <QTest>

class BankDeletionTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void deletesOnlyTheNamedBank_data();
    void deletesOnlyTheNamedBank();
    void editWindowWorksLocallyOnly_data();
    void editWindowWorksLocallyOnly();
    void emptyBankStillLosesItsRow();
    void noBankChosen_data();
    void noBankChosen();
    void declinedDeletesNothing();
    void unreachableServerDeletesNothing();
    void serverFailureAfterLocalPassIsReported_data();
    void serverFailureAfterLocalPassIsReported();

private:
    // "A_" and the banks a LIKE pattern would take with it, in both databases; the server
    // holds two questions of "A_", the local database three.
    void fillBothDatabases();

    MaintenanceDatabases m_db;
    ScriptedInteraction m_dialogs;
    PostgresFixture m_pg;
};

void BankDeletionTest::init()
{
    m_db.reset();
    m_dialogs = ScriptedInteraction();
}

void BankDeletionTest::fillBothDatabases()
{
    for (Connection *db : { &m_db.local(), &m_db.server() }) {
        QVERIFY(addBankRows(*db, { "A_", "AB", "A%", "A" }));
        QVERIFY(addQuestionRows(*db,
            { { "A_", "单选题" }, { "AB", "单选题" }, { "A_", "判断题" }, { "A%", "多选题" },
                { "A", "填空题" } }));
    }
    QVERIFY(addQuestionRows(m_db.local(), { { "A_", "应用题" } }));
}

void BankDeletionTest::deletesOnlyTheNamedBank_data()
{
    QTest::addColumn<bool>("postgres");
    QTest::addColumn<bool>("withBank");
    for (const bool postgres : { false, true }) {
        const QByteArray engine = postgres ? "postgres " : "sqlite ";
        QTest::newRow(engine + "bank and questions") << postgres << true;
        QTest::newRow(engine + "questions only") << postgres << false;
    }
}

void BankDeletionTest::deletesOnlyTheNamedBank()
{
    QFETCH(bool, postgres);
    QFETCH(bool, withBank);
    if (!m_db.useServer(postgres, m_pg))
        return;
    fillBothDatabases();

    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    const MaintenanceScope scope = m_db.addWindow("A_");
    QCOMPARE(
        withBank ? deleteBankAndQuestions(scope, m_dialogs) : deleteQuestionsOnly(scope, m_dialogs),
        MaintenanceEnd::Done);
    QVERIFY(m_dialogs.allAnswered());

    const ScriptedInteraction::Dialog question = m_dialogs.dialogs().first();
    if (withBank) {
        QCOMPARE(question.title, QStringLiteral("是否删除题库"));
        QCOMPARE(question.text,
            QStringLiteral("确定要删除题库【A_】吗？\n将删除：【本地库】题目3道、题库1个；"
                           "【服务器】题目2道、题库1个"));
    } else {
        QCOMPARE(question.title, QStringLiteral("是否删除题目"));
        QCOMPARE(question.text,
            QStringLiteral("确定要删除题库【A_】的所有题目吗？\n将删除：【本地库】题目3道；"
                           "【服务器】题目2道"));
    }
    // The count is the server's, though the local database held a different number.
    const QString result = withBank ? QStringLiteral("题库【A_】及所有题目删除成功，共2")
                                    : QStringLiteral("题库【A_】所有题目删除成功，共2");
    QCOMPARE(m_dialogs.lastMessage(), result);
    QCOMPARE(m_dialogs.captions(), QStringList({ "3/3", "2/2", result }));

    for (Connection *db : { &m_db.local(), &m_db.server() }) {
        QCOMPARE(questionBanks(*db), QStringList({ "AB", "A%", "A" }));
        QCOMPARE(bankNames(*db),
            withBank ? QStringList({ "AB", "A%", "A" }) : QStringList({ "A_", "AB", "A%", "A" }));
    }
}

void BankDeletionTest::editWindowWorksLocallyOnly_data()
{
    QTest::addColumn<bool>("withBank");
    QTest::newRow("bank and questions") << true;
    QTest::newRow("questions only") << false;
}

void BankDeletionTest::editWindowWorksLocallyOnly()
{
    QFETCH(bool, withBank);
    fillBothDatabases();
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    const MaintenanceScope scope = m_db.editWindow("A_");
    QCOMPARE(
        withBank ? deleteBankAndQuestions(scope, m_dialogs) : deleteQuestionsOnly(scope, m_dialogs),
        MaintenanceEnd::Done);
    QVERIFY(m_dialogs.dialogs().first().text.endsWith(withBank
            ? QStringLiteral("\n将删除：【本地库】题目3道、题库1个")
            : QStringLiteral("\n将删除：【本地库】题目3道")));
    QVERIFY(m_dialogs.lastMessage().endsWith(QStringLiteral("删除成功，共3")));
    QCOMPARE(questionBanks(m_db.local()), QStringList({ "AB", "A%", "A" }));
    QCOMPARE(questionBanks(m_db.server()), QStringList({ "A_", "AB", "A_", "A%", "A" }));
    QCOMPARE(bankNames(m_db.server()), QStringList({ "A_", "AB", "A%", "A" }));
}

void BankDeletionTest::emptyBankStillLosesItsRow()
{
    QVERIFY(addBankRows(m_db.local(), { "空" }));
    QVERIFY(addBankRows(m_db.server(), { "空" }));
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QCOMPARE(deleteBankAndQuestions(m_db.addWindow("空"), m_dialogs), MaintenanceEnd::Done);
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("题库【空】及所有题目删除成功，共0"));
    QCOMPARE(m_dialogs.captions(), QStringList({ "题库【空】及所有题目删除成功，共0" }));
    QVERIFY(bankNames(m_db.local()).isEmpty());
    QVERIFY(bankNames(m_db.server()).isEmpty());
}

void BankDeletionTest::noBankChosen_data()
{
    QTest::addColumn<QString>("bank");
    QTest::addColumn<bool>("withBank");
    for (const bool withBank : { true, false }) {
        const QByteArray kind = withBank ? "bank: " : "questions: ";
        QTest::newRow(kind + "empty box") << "" << withBank;
        QTest::newRow(kind + "the prompt") << "请您选择题库" << withBank;
        QTest::newRow(kind + "a name containing 选择") << "选择题专练" << withBank;
    }
}

void BankDeletionTest::noBankChosen()
{
    QFETCH(QString, bank);
    QFETCH(bool, withBank);
    QVERIFY(addQuestionRows(m_db.local(), { { bank, "单选题" } }));
    m_db.address = kUnreachableAddress; // opening it would be a second message
    m_dialogs.expectInform();
    const MaintenanceScope scope = m_db.addWindow(bank);
    QCOMPARE(
        withBank ? deleteBankAndQuestions(scope, m_dialogs) : deleteQuestionsOnly(scope, m_dialogs),
        MaintenanceEnd::Refused);
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("请先选择题库！"));
    QCOMPARE(questionRows(m_db.local()).size(), 1);
}

void BankDeletionTest::declinedDeletesNothing()
{
    fillBothDatabases();
    m_dialogs.expectYesNo(false);
    QCOMPARE(deleteBankAndQuestions(m_db.addWindow("A_"), m_dialogs), MaintenanceEnd::Declined);
    QVERIFY(m_dialogs.allAnswered());
    QCOMPARE(questionRows(m_db.local()).size(), 6);
    QCOMPARE(questionRows(m_db.server()).size(), 5);
}

void BankDeletionTest::unreachableServerDeletesNothing()
{
    fillBothDatabases();
    m_db.address = kUnreachableAddress;
    m_dialogs.expectInform();
    QCOMPARE(deleteQuestionsOnly(m_db.addWindow("A_"), m_dialogs), MaintenanceEnd::Failed);
    QVERIFY2(m_dialogs.lastMessage().startsWith(
                 QStringLiteral("【错误】连接【服务器】(10.255.255.1,9)时出错")),
        qPrintable(m_dialogs.lastMessage()));
    QCOMPARE(questionRows(m_db.local()).size(), 6);
}

void BankDeletionTest::serverFailureAfterLocalPassIsReported_data()
{
    addServerRows();
}

void BankDeletionTest::serverFailureAfterLocalPassIsReported()
{
    QFETCH(bool, postgres);
    if (!m_db.useServer(postgres, m_pg))
        return;
    fillBothDatabases();
    // The bank row fails after the questions went, inside the server's one transaction.
    QVERIFY(forceFailure(m_db.server(), "alltype", "DELETE", "1 = 1"));
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QCOMPARE(deleteBankAndQuestions(m_db.addWindow("A_"), m_dialogs), MaintenanceEnd::Failed);
    const QString message = m_dialogs.lastMessage();
    QVERIFY2(
        message.startsWith(QStringLiteral("【错误】在【服务器】删除时出错")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("\n【本地库】已删除题目3道、题库1个；【服务器】已经还"
                                             "原，没有删除任何数据。\n再次执行可完成")),
        qPrintable(message));
    QVERIFY(!message.contains(QStringLiteral("成功")));
    QCOMPARE(questionBanks(m_db.local()), QStringList({ "AB", "A%", "A" }));
    QCOMPARE(questionBanks(m_db.server()), QStringList({ "A_", "AB", "A_", "A%", "A" }));
    QCOMPARE(bankNames(m_db.server()), QStringList({ "A_", "AB", "A%", "A" }));

    // Running it again once the server is mended finishes the job.
    QVERIFY(removeForcedFailure(m_db.server(), "alltype"));
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QCOMPARE(deleteBankAndQuestions(m_db.addWindow("A_"), m_dialogs), MaintenanceEnd::Done);
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("题库【A_】及所有题目删除成功，共2"));
    QCOMPARE(questionBanks(m_db.server()), QStringList({ "AB", "A%", "A" }));
    QCOMPARE(bankNames(m_db.server()), QStringList({ "AB", "A%", "A" }));
}

QTEST_GUILESS_MAIN(BankDeletionTest)
#include "tst_bank_deletion.moc"
