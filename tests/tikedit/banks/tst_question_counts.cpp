#include "banks/question_counts.h"
#include "data/query.h"
#include "maintenance_databases.h"
#include "support/scripted_interaction.h"

#include <QTest>

class QuestionCountsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void countsEveryTypeOfTheNamedBank_data();
    void countsEveryTypeOfTheNamedBank();
    void declinedServerCountOpensNoServer();
    void unreachableServerKeepsTheLocalCount();
    void emptyBankInBoth();
    void localOnlySessionAsksNothing();

private:
    MaintenanceEnd count(const MaintenanceScope &scope)
    {
        return countQuestions(scope, m_dialogs, [this] { m_shownAt = m_dialogs.dialogs().size(); });
    }

    MaintenanceDatabases m_db;
    ScriptedInteraction m_dialogs;
    PostgresFixture m_pg;
    qsizetype m_shownAt = -1; // dialogs shown when the window was told to colour Label32
};

void QuestionCountsTest::init()
{
    m_db.reset();
    m_dialogs = ScriptedInteraction();
    m_shownAt = -1;
}

void QuestionCountsTest::countsEveryTypeOfTheNamedBank_data()
{
    addServerRows();
}

void QuestionCountsTest::countsEveryTypeOfTheNamedBank()
{
    QFETCH(bool, postgres);
    if (!m_db.useServer(postgres, m_pg))
        return;
    QVERIFY(addQuestionRows(m_db.local(),
        { { "A_", "单选题" }, { "A_", "多选题" }, { "A_", "问答题" }, { "AB", "单选题" },
            { "A%", "单选题" } }));
    QVERIFY(addQuestionRows(m_db.server(),
        { { "A_", "判断题" }, { "AB", "填空题" }, { "A_", "应用题" }, { "AB", "应用题" } }));
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QCOMPARE(count(m_db.addWindow("A_")), MaintenanceEnd::Done);
    const QString result = QStringLiteral("A_ 本地库有题目:3 服务器有题目:2");
    QCOMPARE(m_dialogs.captions(), QStringList({ "A_ 本地库有题目:3", result }));
    QCOMPARE(m_dialogs.dialogs().first().text, QStringLiteral("是否检查[服务器]题目数量?"));
    QCOMPARE(m_dialogs.dialogs().first().title, QStringLiteral("是否检查服务器"));
    QCOMPARE(m_dialogs.lastMessage(), result);
    QCOMPARE(m_shownAt, 1); // after the question, before the message
}

void QuestionCountsTest::declinedServerCountOpensNoServer()
{
    QVERIFY(addQuestionRows(m_db.local(), { { "甲", "单选题" } }));
    m_db.address = kUnreachableAddress;
    m_dialogs.expectYesNo(false);
    m_dialogs.expectInform();
    QCOMPARE(count(m_db.addWindow("甲")), MaintenanceEnd::Done);
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("甲 本地库有题目:1"));
    QCOMPARE(m_dialogs.lastCaption(), QStringLiteral("甲 本地库有题目:1"));
}

void QuestionCountsTest::unreachableServerKeepsTheLocalCount()
{
    QVERIFY(addQuestionRows(m_db.local(), { { "甲", "单选题" }, { "甲", "多选题" } }));
    m_db.address = kUnreachableAddress;
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QCOMPARE(count(m_db.addWindow("甲")), MaintenanceEnd::Failed);
    QCOMPARE(m_dialogs.lastCaption(), QStringLiteral("甲 本地库有题目:2 服务器题目数读取失败"));
    const QString message = m_dialogs.lastMessage();
    QVERIFY2(message.startsWith(QStringLiteral("甲 本地库有题目:2 服务器题目数读取失败\n\n"
                                               "【错误】【服务器】(10.255.255.1,9)统计题目时出错")),
        qPrintable(message));
    QCOMPARE(m_shownAt, 1);
}

void QuestionCountsTest::emptyBankInBoth()
{
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QCOMPARE(count(m_db.addWindow("空")), MaintenanceEnd::Done);
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("空 本地库暂无题目 服务器暂无题目"));
}

void QuestionCountsTest::localOnlySessionAsksNothing()
{
    QVERIFY(addQuestionRows(m_db.local(), { { "甲", "单选题" } }));
    QVERIFY(addQuestionRows(m_db.server(), { { "甲", "单选题" }, { "甲", "单选题" } }));
    MaintenanceScope scope = m_db.addWindow("甲");
    scope.server.reset();
    m_dialogs.expectInform();
    QCOMPARE(count(scope), MaintenanceEnd::Done);
    QCOMPARE(m_dialogs.dialogs().size(), 1);
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("甲 本地库有题目:1"));
}

QTEST_GUILESS_MAIN(QuestionCountsTest)
#include "tst_question_counts.moc"
