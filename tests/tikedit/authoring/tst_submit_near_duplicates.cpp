#include "authoring/add_question_opening.h"
#include "authoring/submit.h"
#include "data/query.h"
#include "data/schema.h"
#include "error_text.h"
#include "signin/run_variables.h"
#include "sqlite_home_fixture.h"
#include "support/scripted_interaction.h"

#include <QFile>
#include <QTest>

namespace {

const QString kAddress = QStringLiteral("127.0.0.1,5001");
const QString kBank = QStringLiteral("物理");
const QString kStem = QStringLiteral("水在标准大气压下的沸点是多少摄氏度？（ ）");

qint64 rowCount(Connection &db)
{
    const Result<QVariant> count = selectValue(db, QStringLiteral("SELECT COUNT(*) FROM timu"));
    return count ? count->toLongLong() : -1;
}

} // namespace

// 提交 asks before it stores a re-typed copy or an answer conflict, and names a similar question.
class SubmitNearDuplicatesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void aCopyIsAskedAboutAndNamesTheOtherQuestion();
    void anAnswerConflictIsAskedAbout();
    void theExactCopyKeepsItsOwnMessage();
    void aSimilarQuestionIsOnlyALine();
    void theSwitchInTikeditIniTurnsItOff();
    void aRetypedDemoQuestionIsAskedAbout();

private:
    QuestionDraft draft(const QString &timu, const QString &answer = QStringLiteral("B")) const
    {
        QuestionDraft d;
        d.bank = kBank;
        d.serverBox = kAddress;
        d.type = QuestionType::Single;
        d.id2 = QStringLiteral("11");
        d.adder = QStringLiteral("张三");
        d.boxes.timu = timu;
        d.boxes.answer = answer;
        d.boxes.options = { "90", "100", "110", "120", "", "" };
        d.boxes.nandu = QStringLiteral("普通");
        d.boxes.why0 = QStringLiteral("--");
        return d;
    }
    SubmitOutcome submit(QuestionDraft d)
    {
        const Settings settings = m_home->settings();
        const SubmitContext context { settings, nullptr, {}, {}, {} };
        return submitQuestion(d, m_variables, m_run, context, m_dialogs);
    }
    // The first question, stored: 序号 12 of the bank.
    void storeTheFirst()
    {
        m_dialogs.expectInform();
        QCOMPARE(submit(draft(kStem)).end, SubmitEnd::Stored);
        m_dialogs.clearRecord();
    }

    std::unique_ptr<SqliteHome> m_home;
    std::optional<Connection> m_server;
    RunVariables m_run;
    AddQuestionVariables m_variables;
    ScriptedInteraction m_dialogs;
};

void SubmitNearDuplicatesTest::init()
{
    m_home = std::make_unique<SqliteHome>();
    // Nobody listens there: the bank notice is refused at once.
    m_home->writeIni(QStringLiteral("[website]\nurl=http://127.0.0.1:9\n"));
    Result<Connection> server = m_home->createServer(kAddress);
    QVERIFY2(server.ok(), qPrintable(errorText(server)));
    m_server.emplace(std::move(server).value());
    m_run = initialRunVariables(m_home->settings());
    m_run.username = QStringLiteral("张三");
    m_variables = AddQuestionVariables();
    m_dialogs = ScriptedInteraction();
}

void SubmitNearDuplicatesTest::aCopyIsAskedAboutAndNamesTheOtherQuestion()
{
    storeTheFirst();
    const QString copy = QStringLiteral("3．水在标准大气压下的沸点是多少摄氏度?(   )");
    m_dialogs.expectYesNo(false);
    QCOMPARE(submit(draft(copy)).end, SubmitEnd::Stopped);
    QCOMPARE(m_dialogs.dialogs().size(), 1);
    const QString asked = m_dialogs.dialogs().first().text;
    QVERIFY2(asked.contains(QStringLiteral(
                 "题库【物理】序号 12 的题“水在标准大气压下的沸点是多少摄氏度？（ …”")),
        qPrintable(asked));
    QCOMPARE(rowCount(*m_server), 1);

    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QCOMPARE(submit(draft(copy)).end, SubmitEnd::Stored);
    QCOMPARE(rowCount(*m_server), 2);
    QVERIFY(m_dialogs.allAnswered());
}

void SubmitNearDuplicatesTest::anAnswerConflictIsAskedAbout()
{
    storeTheFirst();
    m_dialogs.expectYesNo(false);
    QCOMPARE(submit(draft(kStem, QStringLiteral("C"))).end, SubmitEnd::Stopped);
    QVERIFY(m_dialogs.dialogs().first().text.contains(QStringLiteral("答案却不同")));
    QCOMPARE(rowCount(*m_server), 1);
}

void SubmitNearDuplicatesTest::theExactCopyKeepsItsOwnMessage()
{
    storeTheFirst();
    m_dialogs.expectInform();
    QCOMPARE(submit(draft(kStem)).end, SubmitEnd::Duplicate);
    QCOMPARE(
        m_dialogs.lastMessage(), QStringLiteral("【错误】此题已经存在！【服务器】不能重复添加！"));
}

void SubmitNearDuplicatesTest::aSimilarQuestionIsOnlyALine()
{
    m_dialogs.expectInform(2);
    QCOMPARE(
        submit(draft(QStringLiteral("一个物体的质量是5千克，它受到的重力约为多少牛？（ ）"))).end,
        SubmitEnd::Stored);
    const SubmitOutcome outcome
        = submit(draft(QStringLiteral("一个物体的质量是6千克，它受到的重力约为多少牛？（ ）")));
    QCOMPARE(outcome.end, SubmitEnd::Stored);
    QVERIFY2(outcome.similarNote.startsWith(QStringLiteral("相似的题：题库【物理】序号 12 的题")),
        qPrintable(outcome.similarNote));
    QVERIFY(m_dialogs.allAnswered());
}

void SubmitNearDuplicatesTest::theSwitchInTikeditIniTurnsItOff()
{
    m_home->writeIni(
        QStringLiteral("[website]\nurl=http://127.0.0.1:9\n[duplicates]\ncheck_on_submit=false\n"));
    storeTheFirst();
    m_dialogs.expectInform();
    QCOMPARE(submit(draft(QStringLiteral("水在标准大气压下的沸点是多少摄氏度?( )"))).end,
        SubmitEnd::Stored);
    QCOMPARE(rowCount(*m_server), 2);
}

// The demo's main server, as scripts/demo fills it.
void SubmitNearDuplicatesTest::aRetypedDemoQuestionIsAskedAbout()
{
    QFile script(QStringLiteral(QUELVO_SOURCE_DIR "/scripts/demo-data/main-server.sql"));
    QVERIFY(script.open(QIODevice::ReadOnly));
    // The stand-in is new: its rows are all the script needs to bring.
    for (const QString &statement : splitSqlStatements(QString::fromUtf8(script.readAll()))) {
        if (statement.trimmed().startsWith(QStringLiteral("INSERT")))
            QVERIFY2(execute(*m_server, statement), qPrintable(statement));
    }

    QuestionDraft copy = draft(QStringLiteral("下列物体中 ,属于导体的是(    )"));
    copy.bank = QStringLiteral("初中物理");
    copy.boxes.options = { "铜钥匙", "塑料尺", "橡皮", "玻璃杯", "", "" };
    copy.boxes.answer = QStringLiteral("A");
    m_dialogs.expectYesNo(false);
    QCOMPARE(submit(copy).end, SubmitEnd::Stopped);
    QVERIFY2(m_dialogs.dialogs().first().text.contains(
                 QStringLiteral("题库【初中物理】序号 1 的题“下列物体中，属于导体的是（ ）”")),
        qPrintable(m_dialogs.dialogs().first().text));
}

QTEST_GUILESS_MAIN(SubmitNearDuplicatesTest)
#include "tst_submit_near_duplicates.moc"
