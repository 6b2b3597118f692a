#include "banks/renumbering.h"
#include "data/query.h"
#include "maintenance_databases.h"
#include "support/scripted_interaction.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

const QString kNull = QStringLiteral("<null>");

QString encodeValue(const Row &row, const QString &column, bool number)
{
    if (row.isNull(column))
        return kNull;
    return number ? QString::number(row.integer(column))
                  : QLatin1Char('\'') + row.text(column) + QLatin1Char('\'');
}

// A row as "id id2 'answer' 'why0'", NULLs shown as <null>.
QString encodeRow(const Row &row)
{
    return QStringList { encodeValue(row, QStringLiteral("id"), true),
        encodeValue(row, QStringLiteral("id2"), true),
        encodeValue(row, QStringLiteral("answer"), false),
        encodeValue(row, QStringLiteral("why0"), false) }
        .join(QLatin1Char(' '));
}

QStringList encodeRows(const QList<Row> &rows)
{
    QStringList encoded;
    for (const Row &row : rows)
        encoded << encodeRow(row);
    return encoded;
}

// The straightforward reference: walk the rows in id order, count per type, write each row.
QStringList referenceRenumbering(QList<Row> rows, const QString &bank)
{
    const QStringList types { QStringLiteral("单选题"), QStringLiteral("多选题"),
        QStringLiteral("判断题"), QStringLiteral("填空题"), QStringLiteral("应用题") };
    QList<int> counters(types.size(), 0);
    for (Row &row : rows) {
        const int type = int(types.indexOf(row.text(QStringLiteral("Qtype"))));
        if (row.text(QStringLiteral("mantype")) != bank || type < 0)
            continue;
        row.setValue(QStringLiteral("id2"), ++counters[type]);
        if (type < 3) {
            const QString upper = row.text(QStringLiteral("answer")).toUpper();
            QString tidied = QStringLiteral("");
            for (const QChar letter : QStringLiteral("ABCDEF")) {
                if (upper.contains(letter))
                    tidied += letter;
            }
            row.setValue(QStringLiteral("answer"), tidied);
        }
        row.setValue(QStringLiteral("why0"), row.text(QStringLiteral("why0")) + QLatin1Char(' '));
    }
    return encodeRows(rows);
}

// Banks that a LIKE pattern would mix up, every type, answers of every shape, NULLs.
QList<QuestionFixture> generatedQuestions(int count)
{
    QRandomGenerator random(20261224);
    const QStringList banks { "A_", "AB", "A%", "数学" };
    const QStringList types { "单选题", "多选题", "判断题", "填空题", "应用题", "问答题" };
    const QVariantList answers { "bda", "A、C", "CC", "正确", "", QVariant(), "ａｂ", "fe", "任意",
        "B", "a b c d e f g" };
    const QVariantList why0s { QVariant(), "", "x", "--\r\n" };
    QList<QuestionFixture> questions;
    for (int i = 0; i < count; ++i) {
        const auto pick
            = [&](const auto &list) { return list.at(random.bounded(int(list.size()))); };
        const int id2 = int(random.bounded(12)) - 1;
        questions << QuestionFixture { pick(banks), pick(types), pick(answers), pick(why0s),
            id2 < 0 ? QVariant() : QVariant(id2) };
    }
    return questions;
}

void addMethodRows(bool postgres)
{
    const QByteArray engine = postgres ? "postgres" : "sqlite";
    QTest::newRow(engine + " set-based") << postgres << RenumberMethod::SetBased;
    QTest::newRow(engine + " row by row") << postgres << RenumberMethod::RowByRow;
}

} // namespace

class RenumberingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void tidiesAnswers_data();
    void tidiesAnswers();
    void numbersByIdWithinBankAndType_data();
    void numbersByIdWithinBankAndType();
    void matchesRowByRowReference_data();
    void matchesRowByRowReference();
    void previewCountsWhatWillChange_data();
    void previewCountsWhatWillChange();
    void failureLeavesDatabaseUnchanged_data();
    void failureLeavesDatabaseUnchanged();
    void renumbersBothDatabases_data();
    void renumbersBothDatabases();
    void secondRunKeepsNumbersAndAddsABlank();
    void editWindowNeverTouchesServer();
    void emptyBankReportsZero();
    void noBankChosen_data();
    void noBankChosen();
    void declinedChangesNothing();
    void oversizedGroupIsRefused();
    void localFailureAfterServerIsReported_data();
    void localFailureAfterServerIsReported();

private:
    MaintenanceDatabases m_db;
    ScriptedInteraction m_dialogs;
    PostgresFixture m_pg;
};

void RenumberingTest::init()
{
    m_db.reset();
    m_dialogs = ScriptedInteraction();
}

void RenumberingTest::tidiesAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("tidied");
    const char *const cases[][3] = {
        { "lower case, out of order", "bda", "ABD" },
        { "separator dropped", "A、C", "AC" },
        { "each letter once", "CC", "C" },
        { "no letter", "正确", "" },
        { "empty", "", "" },
        { "full-width letters are not ASCII", "ＡＢ", "" },
        { "a ligature is not two letters", "ﬀ", "" },
        { "G and beyond dropped", "gfEdz", "DEF" },
        { "every letter", "f,e,d,c,b,a", "ABCDEF" },
    };
    for (const auto &row : cases)
        QTest::newRow(row[0]) << QString::fromUtf8(row[1]) << QString::fromUtf8(row[2]);
}

void RenumberingTest::tidiesAnswers()
{
    QFETCH(QString, answer);
    QFETCH(QString, tidied);
    const QString result = tidyAnswer(answer);
    QCOMPARE(result, tidied);
    QVERIFY(!result.isNull()); // binds as empty text, not NULL
}

void RenumberingTest::numbersByIdWithinBankAndType_data()
{
    QTest::addColumn<bool>("postgres");
    QTest::addColumn<RenumberMethod>("method");
    addMethodRows(false);
    addMethodRows(true);
}

void RenumberingTest::numbersByIdWithinBankAndType()
{
    QFETCH(bool, postgres);
    QFETCH(RenumberMethod, method);
    if (!m_db.useServer(postgres, m_pg))
        return;
    Connection &db = m_db.server();
    // 单选题 5, 9, 12 and 多选题 7, 8 of "A_", with "AB" rows in between and one of each
    // other kind: the tidying table.
    QVERIFY(addQuestionRows(db,
        {
            { "A_", "单选题", "bda", QVariant(), 7, 5 },
            { "AB", "单选题", "c", "x", 7, 6 },
            { "A_", "多选题", "A、C", "y", 0, 7 },
            { "A_", "多选题", "CC", "", QVariant(), 8 },
            { "A_", "单选题", "正确", "--", 1, 9 },
            { "A_", "判断题", "B", "z", 4, 10 },
            { "A_", "填空题", "bda", "w", 9, 11 },
            { "A_", "单选题", "b", "v", 3, 12 },
            { "A_", "应用题", "见解析", QVariant(), 0, 13 },
            { "A_", "问答题", "bda", "u", 8, 14 },
        }));
    const Result<qint64> written = renumberBankRows(db, QStringLiteral("A_"), method);
    QVERIFY2(written.ok(), qPrintable(errorText(written)));
    QCOMPARE(*written, qint64(8));
    QCOMPARE(encodeRows(questionRows(db)),
        QStringList({
            "5 1 'ABD' ' '",
            "6 7 'c' 'x'", // another bank: untouched
            "7 1 'AC' 'y '", "8 2 'C' ' '",
            "9 2 '' '-- '", // no letter: empty text, not NULL
            "10 1 'B' 'z '",
            "11 1 'bda' 'w '", // 填空题 keeps its answer
            "12 3 'B' 'v '", "13 1 '见解析' ' '",
            "14 8 'bda' 'u'", // an unknown type is not visited
        }));
}

void RenumberingTest::matchesRowByRowReference_data()
{
    numbersByIdWithinBankAndType_data();
}

void RenumberingTest::matchesRowByRowReference()
{
    QFETCH(bool, postgres);
    QFETCH(RenumberMethod, method);
    if (!m_db.useServer(postgres, m_pg))
        return;
    Connection &db = m_db.server();
    QVERIFY(addQuestionRows(db, generatedQuestions(600)));
    for (const QString bank : { "A_", "数学" }) {
        const QStringList expected = referenceRenumbering(questionRows(db), bank);
        const Result<qint64> written = renumberBankRows(db, bank, method);
        QVERIFY2(written.ok(), qPrintable(errorText(written)));
        QCOMPARE(encodeRows(questionRows(db)), expected);
    }
}

void RenumberingTest::previewCountsWhatWillChange_data()
{
    numbersByIdWithinBankAndType_data();
}

void RenumberingTest::previewCountsWhatWillChange()
{
    QFETCH(bool, postgres);
    QFETCH(RenumberMethod, method);
    if (!m_db.useServer(postgres, m_pg))
        return;
    Connection &db = m_db.server();
    QVERIFY(addQuestionRows(db, generatedQuestions(400)));
    const QString bank = QStringLiteral("A_");
    const QList<Row> before = questionRows(db);
    const QStringList after = referenceRenumbering(before, bank);

    // The expected counts straight from the reference: rows of the bank whose value changes.
    const QStringList types { "单选题", "多选题", "判断题", "填空题", "应用题" };
    QList<TypeGroup> expected;
    for (int type = 0; type < types.size(); ++type) {
        TypeGroup group { type, 0, 0, 0 };
        for (int i = 0; i < before.size(); ++i) {
            const Row &row = before.at(i);
            if (row.text("mantype") != bank || row.text("Qtype") != types.at(type))
                continue;
            const QStringList was = encodeRow(row).split(' ');
            const QStringList will = after.at(i).split(' ');
            ++group.rows;
            group.id2Changes += was.at(1) != will.at(1);
            group.answerChanges += was.at(2) != will.at(2);
        }
        if (group.rows > 0)
            expected << group;
    }
    QVERIFY(expected.size() == 5);

    const Result<QList<TypeGroup>> plan = planRenumbering(db, bank, method);
    QVERIFY2(plan.ok(), qPrintable(errorText(plan)));
    QCOMPARE(plan->size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(plan->at(i).type, expected.at(i).type);
        QCOMPARE(plan->at(i).rows, expected.at(i).rows);
        QCOMPARE(plan->at(i).id2Changes, expected.at(i).id2Changes);
        QCOMPARE(plan->at(i).answerChanges, expected.at(i).answerChanges);
    }
    QCOMPARE(encodeRows(questionRows(db)), encodeRows(before)); // the preview changes nothing
}

void RenumberingTest::failureLeavesDatabaseUnchanged_data()
{
    numbersByIdWithinBankAndType_data();
}

void RenumberingTest::failureLeavesDatabaseUnchanged()
{
    QFETCH(bool, postgres);
    QFETCH(RenumberMethod, method);
    if (!m_db.useServer(postgres, m_pg))
        return;
    Connection &db = m_db.server();
    QList<QuestionFixture> questions;
    for (int i = 1; i <= 20; ++i)
        questions << QuestionFixture { "A_", i % 2 ? "单选题" : "多选题", "ba", "x", 0, i };
    QVERIFY(addQuestionRows(db, questions));
    QVERIFY(forceFailure(db, "timu", "UPDATE", "OLD.id = 11"));
    const QStringList before = encodeRows(questionRows(db));
    const Result<qint64> written = renumberBankRows(db, QStringLiteral("A_"), method);
    QVERIFY(!written.ok());
    QVERIFY2(
        written.error().message.contains("forced failure"), qPrintable(written.error().message));
    QCOMPARE(encodeRows(questionRows(db)), before);
}

void RenumberingTest::renumbersBothDatabases_data()
{
    addServerRows();
}

void RenumberingTest::renumbersBothDatabases()
{
    QFETCH(bool, postgres);
    if (!m_db.useServer(postgres, m_pg))
        return;
    QVERIFY(addQuestionRows(m_db.server(),
        { { "A_", "单选题", "a", "", 9 }, { "A_", "多选题", "ab", "", 9 },
            { "AB", "单选题", "a", "", 9 }, { "A_", "单选题", "b", "", 1 } }));
    QVERIFY(addQuestionRows(m_db.local(),
        { { "A_", "多选题", "ba", "", 1 }, { "A_", "填空题", "x", "", 2 },
            { "A_", "多选题", "ab", "", 3 } }));

    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QCOMPARE(renumberQuestions(m_db.addWindow("A_"), m_dialogs), MaintenanceEnd::Done);
    QVERIFY(m_dialogs.allAnswered());
    const ScriptedInteraction::Dialog question = m_dialogs.dialogs().first();
    QCOMPARE(question.title, QStringLiteral("是否重置ID2"));
    QCOMPARE(question.text,
        QStringLiteral("您确定要重置题目序号(ID2)"
                       "吗？【服务器】导入后必须运行一下，但是执行很慢，题越多越慢...\n"
                       "将重置：【服务器】题目3道，序号变动3个，答案整理3个；"
                       "【本地库】题目3道，序号变动2个，答案整理2个"));
    QCOMPARE(m_dialogs.captions(),
        QStringList({ "2)正在处理:【服务器】A_ 单选题:2", "3)正在处理:【服务器】A_ 多选题:1",
            "5)正在处理:【本地库】A_ 多选题:2", "6)正在处理:【本地库】A_ 填空题:1" }));
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("共重置题目序号:6"));
    QCOMPARE(encodeRows(questionRows(m_db.server())),
        QStringList({ "1 1 'A' ' '", "2 1 'AB' ' '", "3 9 'a' ''", "4 2 'B' ' '" }));
    QCOMPARE(encodeRows(questionRows(m_db.local())),
        QStringList({ "1 1 'AB' ' '", "2 1 'x' ' '", "3 2 'AB' ' '" }));
}

void RenumberingTest::secondRunKeepsNumbersAndAddsABlank()
{
    QVERIFY(addQuestionRows(m_db.local(),
        { { "甲", "单选题", "da", QVariant(), 4 }, { "甲", "单选题", "b", "解析", 4 } }));
    for (int run = 0; run < 2; ++run) {
        m_dialogs.expectYesNo(true);
        m_dialogs.expectInform();
        QCOMPARE(renumberQuestions(m_db.editWindow("甲"), m_dialogs), MaintenanceEnd::Done);
    }
    QCOMPARE(m_dialogs.dialogs().at(2).text,
        QStringLiteral("您确定要重置题目序号(ID2)吗？导入后必须运行一下...\n"
                       "将重置：【本地库】题目2道，序号变动0个，答案整理0个"));
    QCOMPARE(encodeRows(questionRows(m_db.local())),
        QStringList({ "1 1 'AD' '  '", "2 2 'B' '解析  '" }));
}

void RenumberingTest::editWindowNeverTouchesServer()
{
    QVERIFY(addQuestionRows(m_db.server(), { { "甲", "单选题", "b", "", 5 } }));
    QVERIFY(addQuestionRows(m_db.local(), { { "甲", "单选题", "b", "", 5 } }));
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QCOMPARE(renumberQuestions(m_db.editWindow("甲"), m_dialogs), MaintenanceEnd::Done);
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("共重置题目序号:1"));
    QCOMPARE(m_dialogs.captions(), QStringList({ "1)正在处理:【本地库】甲 单选题:1" }));
    QCOMPARE(encodeRows(questionRows(m_db.local())), QStringList({ "1 1 'B' ' '" }));
    QCOMPARE(encodeRows(questionRows(m_db.server())), QStringList({ "1 5 'b' ''" }));
}

void RenumberingTest::emptyBankReportsZero()
{
    QVERIFY(addQuestionRows(m_db.server(), { { "乙", "单选题", "b", "", 5 } }));
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QCOMPARE(renumberQuestions(m_db.addWindow("甲"), m_dialogs), MaintenanceEnd::Done);
    QVERIFY(m_dialogs.dialogs().first().text.endsWith(
        QStringLiteral("\n将重置：【服务器】题目0道，序号变动0个，答案整理0个；"
                       "【本地库】题目0道，序号变动0个，答案整理0个")));
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("共重置题目序号:0"));
    QVERIFY(m_dialogs.captions().isEmpty());
}

void RenumberingTest::noBankChosen_data()
{
    QTest::addColumn<QString>("bank");
    QTest::newRow("empty box") << "";
    QTest::newRow("the prompt") << "请您选择题库";
    QTest::newRow("a name containing 选择") << "单项选择题库";
}

void RenumberingTest::noBankChosen()
{
    QFETCH(QString, bank);
    m_db.address = kUnreachableAddress; // opening it would be a second message
    m_dialogs.expectInform();
    QCOMPARE(renumberQuestions(m_db.addWindow(bank), m_dialogs), MaintenanceEnd::Refused);
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("请先选择题库！"));
    QVERIFY(m_dialogs.allAnswered());
}

void RenumberingTest::declinedChangesNothing()
{
    QVERIFY(addQuestionRows(m_db.local(), { { "甲", "单选题", "b", "", 5 } }));
    m_dialogs.expectYesNo(false);
    QCOMPARE(renumberQuestions(m_db.editWindow("甲"), m_dialogs), MaintenanceEnd::Declined);
    QVERIFY(m_dialogs.allAnswered());
    QCOMPARE(encodeRows(questionRows(m_db.local())), QStringList({ "1 5 'b' ''" }));
}

void RenumberingTest::oversizedGroupIsRefused()
{
    const Result<int> filled = execute(m_db.local(),
        QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                       "WHERE x < 32768) INSERT INTO timu (mantype, Qtype, id2, answer, why0) "
                       "SELECT ?, ?, 0, 'b', '' FROM n"),
        { QStringLiteral("大"), QStringLiteral("单选题") });
    QVERIFY2(filled.ok(), qPrintable(errorText(filled)));
    QVERIFY(addQuestionRows(m_db.local(), { { "大", "多选题", "b", "", 0 } }));
    m_dialogs.expectInform();
    QCOMPARE(renumberQuestions(m_db.editWindow("大"), m_dialogs), MaintenanceEnd::Failed);
    QVERIFY(m_dialogs.allAnswered()); // refused before the question
    QVERIFY2(m_dialogs.lastMessage().contains(QStringLiteral("【本地库】单选题有32768道题")),
        qPrintable(m_dialogs.lastMessage()));
    const Result<QVariant> untouched = selectValue(m_db.local(),
        QStringLiteral("SELECT count(*) FROM timu WHERE id2 = 0 AND answer = 'b' AND why0 = ''"));
    QVERIFY(untouched.ok());
    QCOMPARE(untouched->toInt(), 32769);
}

void RenumberingTest::localFailureAfterServerIsReported_data()
{
    renumbersBothDatabases_data();
}

void RenumberingTest::localFailureAfterServerIsReported()
{
    QFETCH(bool, postgres);
    if (!m_db.useServer(postgres, m_pg))
        return;
    QVERIFY(addQuestionRows(m_db.server(), { { "甲", "单选题", "b", "", 5 } }));
    QVERIFY(addQuestionRows(m_db.local(), { { "甲", "单选题", "b", "", 5 } }));
    QVERIFY(forceFailure(m_db.local(), "timu", "UPDATE", "1"));
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QCOMPARE(renumberQuestions(m_db.addWindow("甲"), m_dialogs), MaintenanceEnd::Failed);
    const QString message = m_dialogs.lastMessage();
    QVERIFY2(message.startsWith(QStringLiteral("【错误】在【本地库】重置题号时出错")),
        qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral(
                 "【本地库】已经还原，没有改动。\n【服务器】已重置1道题。\n再次执行可完成")),
        qPrintable(message));
    QCOMPARE(encodeRows(questionRows(m_db.server())), QStringList({ "1 1 'B' ' '" }));
    QCOMPARE(encodeRows(questionRows(m_db.local())), QStringList({ "1 5 'b' ''" }));

    // Once the cause is gone, a second run completes both.
    QVERIFY(removeForcedFailure(m_db.local(), "timu"));
    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QCOMPARE(renumberQuestions(m_db.addWindow("甲"), m_dialogs), MaintenanceEnd::Done);
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("共重置题目序号:2"));
    QCOMPARE(encodeRows(questionRows(m_db.local())), QStringList({ "1 1 'B' ' '" }));
}

QTEST_GUILESS_MAIN(RenumberingTest)
#include "tst_renumbering.moc"
