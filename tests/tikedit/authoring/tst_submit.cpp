#include "authoring/add_question_opening.h"
#include "authoring/picture_slots.h"
#include "authoring/submit.h"
#include "data/database.h"
#include "data/query.h"
#include "data/server_session.h"
#include "error_text.h"
#include "postgres_fixture.h"
#include "signin/run_variables.h"
#include "signin/utf8_encode.h"
#include "sqlite_home_fixture.h"
#include "support/scripted_interaction.h"
#include "test_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

const QString kServerAddress = QStringLiteral("127.0.0.1,5001");
const QString kBank = QStringLiteral("高数");

// A website that takes requests and never answers; it keeps what arrived.
class SilentWebsite : public QObject
{
public:
    SilentWebsite()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this,
                    [this, socket] { m_received += socket->readAll(); });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    QByteArray received() const { return m_received; }

private:
    QTcpServer m_server;
    QByteArray m_received;
};

QList<Row> questions(Connection &db)
{
    const Result<QList<Row>> rows
        = selectRows(db, QStringLiteral("SELECT * FROM timu ORDER BY id"));
    return rows ? *rows : QList<Row>();
}

} // namespace

// The submit of the add-question window against SQLite stand-in servers and PostgreSQL.
class SubmitTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void storesThePairAndClearsTheWindow();
    void validationMessagesInOrder_data();
    void validationMessagesInOrder();
    void emptyOptionA();
    void fillInWithOnlyOptionA();
    void duplicatesMatchExactly_data();
    void duplicatesMatchExactly();
    void questionPreparationIsShownAndStored();
    void veryLongQuestionIsStillChecked();
    void longQuestionMessageShowsItsStart();
    void sequenceNumber_data();
    void sequenceNumber();
    void noTypeTicked();
    void explanationTemplateSequence();
    void onlyExplanationPicture();
    void questionPicturePathIsRewritten();
    void missingFlaggedFile();
    void localFailureWithdrawsTheServerRow();
    void strayServerRowIsNamed();
    void unreachableServer_data();
    void unreachableServer();
    void failingServerStatementInsertsNothing();
    void silentWebsiteDoesNotHoldTheSubmit();
    void localOnlySession();
    void postgresPairByteForByte();
    void keptLinkReconnectsAfterTheServerDroppedIt();

private:
    QuestionDraft draft() const;
    SubmitOutcome submit(QuestionDraft &draft, ServerSession *session = nullptr);
    Connection &server() { return *m_server; }
    Connection &local() { return *m_local; }
    bool usePostgres();

    std::unique_ptr<SqliteHome> m_home;
    std::unique_ptr<SilentWebsite> m_site;
    Settings m_settings;
    RunVariables m_run;
    AddQuestionVariables m_variables;
    ScriptedInteraction m_dialogs;
    std::optional<Connection> m_server;
    std::optional<Connection> m_local;
    QString m_address = kServerAddress;
    int m_disabled = 0;
    int m_stored = 0;
    PostgresFixture m_pg;
};

void SubmitTest::init()
{
    m_server.reset();
    m_local.reset();
    m_home = std::make_unique<SqliteHome>();
    m_site = std::make_unique<SilentWebsite>();
    m_settings = m_home->settings();
    m_settings.websiteUrl = m_site->url();
    m_run = initialRunVariables(m_settings);
    m_run.username = QStringLiteral("张三");
    m_run.userpass = QStringLiteral("0123456789abcdef0123456789abcdef");
    m_variables = AddQuestionVariables();
    m_dialogs = ScriptedInteraction();
    m_address = kServerAddress;
    m_disabled = 0;
    m_stored = 0;
    Result<Connection> server = m_home->createServer(m_address);
    QVERIFY2(server.ok(), qPrintable(errorText(server)));
    m_server.emplace(std::move(server).value());
    Result<Connection> local = m_home->openLocal();
    QVERIFY2(local.ok(), qPrintable(errorText(local)));
    m_local.emplace(std::move(local).value());
}

// Points the submit at the PostgreSQL fixture instead of the SQLite stand-in.
bool SubmitTest::usePostgres()
{
    if (!m_pg.createOrReport(__FILE__, __LINE__))
        return false;
    m_settings = m_pg.settings(m_home->path());
    m_settings.websiteUrl = m_site->url();
    m_address = m_pg.address();
    Result<Connection> server = m_pg.open();
    if (!server)
        return false;
    m_server.emplace(std::move(server).value());
    return execute(*m_server, QStringLiteral("DELETE FROM timu")).ok();
}

QuestionDraft SubmitTest::draft() const
{
    QuestionDraft draft;
    draft.bank = kBank;
    draft.serverBox = m_address;
    draft.type = QuestionType::Single;
    draft.id2 = QStringLiteral("7");
    draft.adder = QStringLiteral("张三");
    draft.boxes.timu = QStringLiteral("1+1=?");
    draft.boxes.answer = QStringLiteral("B");
    draft.boxes.options = { "1", "2", "3", "4", "", "" };
    draft.boxes.nandu = QStringLiteral("普通");
    draft.boxes.why0 = QStringLiteral("--\r\n");
    return draft;
}

SubmitOutcome SubmitTest::submit(QuestionDraft &draft, ServerSession *session)
{
    const SubmitContext context { m_settings, session, [this] { ++m_disabled; },
        [this] { ++m_stored; }, {} };
    return submitQuestion(draft, m_variables, m_run, context, m_dialogs);
}

void SubmitTest::storesThePairAndClearsTheWindow()
{
    QuestionDraft d = draft();
    m_dialogs.expectInform();
    const SubmitOutcome outcome = submit(d);
    QCOMPARE(outcome.end, SubmitEnd::Stored);
    QVERIFY(outcome.buttonsDisabled);
    QCOMPARE(m_disabled, 1);
    QCOMPARE(m_stored, 1);

    const QList<Row> serverRows = questions(server());
    const QList<Row> localRows = questions(local());
    QCOMPARE(serverRows.size(), 1);
    QCOMPARE(localRows.size(), 1);
    for (const Row &row : { serverRows[0], localRows[0] }) {
        QCOMPARE(row.text("mantype"), kBank);
        QCOMPARE(row.text("QUESTION"), QStringLiteral("1+1=?"));
        QCOMPARE(row.text("answer"), QStringLiteral("B"));
        QCOMPARE(row.text("Qtype"), QStringLiteral("单选题"));
        QCOMPARE(row.text("nandu"), QStringLiteral("普通"));
        QCOMPARE(row.text("why0"), QStringLiteral("--\r\n"));
        QCOMPARE(row.text("SC"), QStringLiteral("3"));
        QCOMPARE(row.text("adder"), QStringLiteral("张三"));
        QCOMPARE(row.integer("id2"), 8);
        QVERIFY(row.isNull("QJPG") && row.isNull("WJPG"));
    }
    QCOMPARE(localRows[0].text("sid"), serverRows[0].text("id"));
    QCOMPARE(outcome.sid, localRows[0].text("id"));

    const QString success = submitSuccessText(QStringLiteral("1+1=?"));
    QCOMPARE(m_dialogs.messages(), QStringList { success });
    QCOMPARE(m_dialogs.lastCaption(), success);
    QStringList steps;
    for (const QString &caption : m_dialogs.captions()) {
        if (caption.startsWith(QStringLiteral("上传数据......")))
            steps << caption.mid(10);
    }
    QCOMPARE(steps, (QStringList { "1", "2", "3", "4", "5", "6", "7" }));
    QCOMPARE(m_dialogs.beeps(), 1);
    QCOMPARE(m_variables.download, kServerAddress);
    QCOMPARE(m_variables.why0save, QStringLiteral("--\r\n"));

    QCOMPARE(d.id2, QStringLiteral("8"));
    QCOMPARE(d.boxes,
        (EditableBoxes { QString(), QString(), {}, QStringLiteral("普通"), QStringLiteral("-") }));
    QCOMPARE(d.bank, kBank);
    QCOMPARE(d.type, QuestionType::Single);

    // The notice went out first, with the bank.
    QTRY_VERIFY(m_site->received().contains("GET /ag2/addmantype.asp?username="));
    QVERIFY(m_site->received().contains("&mantype=" + encodeQueryValue(kBank).toLatin1()));
    QVERIFY(m_dialogs.allAnswered());
}

void SubmitTest::validationMessagesInOrder_data()
{
    QTest::addColumn<QStringList>("emptied");
    QTest::addColumn<QString>("id2");
    QTest::addColumn<QString>("message");
    QTest::newRow("bank first") << QStringList { "bank", "timu", "answer" } << QStringLiteral("7")
                                << QStringLiteral("【错误】题库不能为空");
    QTest::newRow("question") << QStringList { "timu", "answer", "SB" } << QStringLiteral("7")
                              << QStringLiteral("【错误】题目不能为空");
    QTest::newRow("answer") << QStringList { "answer", "SB" } << QStringLiteral("7")
                            << QStringLiteral("【错误】答案不能为空");
    QTest::newRow("option B") << QStringList { "SB" } << QStringLiteral("7")
                              << QStringLiteral("【错误】选项B不能为空");
    QTest::newRow("sequence number")
        << QStringList {} << QStringLiteral("32767")
        << QStringLiteral(
               "【错误】序号【32767】加一后超出了 -32768～32767，无法保存。请把序号改小后再提交。");
}

void SubmitTest::validationMessagesInOrder()
{
    QFETCH(QStringList, emptied);
    QFETCH(QString, id2);
    QuestionDraft d = draft();
    d.id2 = id2;
    for (const QString &box : emptied) {
        if (box == QLatin1String("bank"))
            d.bank.clear();
        else if (box == QLatin1String("timu"))
            d.boxes.timu.clear();
        else if (box == QLatin1String("answer"))
            d.boxes.answer.clear();
        else
            d.boxes.options[1].clear();
    }
    const QuestionDraft before = d;
    m_dialogs.expectInform();
    const SubmitOutcome outcome = submit(d);
    QCOMPARE(outcome.end, SubmitEnd::Invalid);
    QVERIFY(!outcome.buttonsDisabled);
    QCOMPARE(m_disabled, 0);
    QTEST(m_dialogs.lastMessage(), "message");
    QCOMPARE(m_dialogs.lastCaption(), QStringLiteral("上传数据......1"));
    QCOMPARE(d.boxes, before.boxes);
    QCOMPARE(d.id2, before.id2);
    QVERIFY(questions(server()).isEmpty() && questions(local()).isEmpty());
    QVERIFY(m_site->received().isEmpty());
}

void SubmitTest::emptyOptionA()
{
    QuestionDraft d = draft();
    d.boxes.options[0].clear();
    m_dialogs.expectYesNo(false);
    QCOMPARE(submit(d).end, SubmitEnd::Stopped);
    QCOMPARE(m_dialogs.dialogs().last().title, QStringLiteral("选项为空值，是否自动设置成如图.."));
    QVERIFY(questions(server()).isEmpty());
    QCOMPARE(m_disabled, 0);

    m_dialogs.expectYesNo(true); // set them like "如图.."
    m_dialogs.expectYesNo(true); // the fill command's own question
    m_dialogs.expectInform();
    QCOMPARE(submit(d).end, SubmitEnd::Stored);
    const Row row = questions(server()).value(0);
    QCOMPARE(row.text("SA"), QStringLiteral("如图A"));
    QCOMPARE(row.text("SD"), QStringLiteral("如图D"));
    QVERIFY(m_dialogs.allAnswered());
}

void SubmitTest::fillInWithOnlyOptionA()
{
    QuestionDraft d = draft();
    d.type = QuestionType::FillIn;
    d.boxes.answer = QStringLiteral("任意");
    d.boxes.options = { "答案是2", "", "", "", "", "" };
    d.boxes.options[1] = QString(); // a null text must still be stored as empty text
    m_dialogs.expectInform();
    QCOMPARE(submit(d).end, SubmitEnd::Stored);
    for (Connection *db : { &server(), &local() }) {
        const Row row = questions(*db).value(0);
        QCOMPARE(row.text("SA"), QStringLiteral("答案是2"));
        for (const char *column : { "SB", "SC", "SD", "SE", "SF" }) {
            QVERIFY2(!row.isNull(QLatin1String(column)), column);
            QCOMPARE(row.text(QLatin1String(column)), QString());
        }
        QCOMPARE(row.text("Qtype"), QStringLiteral("填空题"));
    }
    QCOMPARE(d.boxes.answer, QStringLiteral("任意"));
    QCOMPARE(d.boxes.why0, QStringLiteral("-"));
}

void SubmitTest::duplicatesMatchExactly_data()
{
    QTest::addColumn<bool>("postgres");
    QTest::addColumn<QString>("storedQuestion");
    QTest::addColumn<QString>("storedAnswer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("duplicate");

    for (const bool postgres : { false, true }) {
        const auto row = [postgres](const char *name, const char *storedQuestion,
                             const char *storedAnswer, const char *question, const char *answer,
                             bool duplicate) {
            QTest::addRow("%s: %s", postgres ? "postgres" : "sqlite", name)
                << postgres << QString::fromUtf8(storedQuestion) << QString::fromUtf8(storedAnswer)
                << QString::fromUtf8(question) << QString::fromUtf8(answer) << duplicate;
        };
        row("same text and answer, other bank", "甲乙丙丁是", "A", "甲乙丙丁是", "A", true);
        row("same text, other answer", "甲乙丙丁是", "A", "甲乙丙丁是", "B", false);
        row("blanks are not wildcards", "甲乙丙丁是", "A", "____是", "A", false);
        row("wildcards are not blanks", "____是", "A", "甲乙丙丁是", "A", false);
        row("blanks match themselves", "____是", "A", "____是", "A", true);
        row("percent", "含量为50%以上", "A", "含量为%", "A", false);
        row("percent matches itself", "含量为%", "A", "含量为%", "A", true);
        row("bracket", "见式1", "A", "见式[1]", "A", false);
        row("bracket matches itself", "见式[1]", "A", "见式[1]", "A", true);
        row("apostrophe in the answer", "题", "A'", "题", "A'", true);
        row("backslash", "a\\b", "A", "a\\b", "A", true);
    }
}

void SubmitTest::duplicatesMatchExactly()
{
    QFETCH(bool, postgres);
    QFETCH(QString, storedQuestion);
    QFETCH(QString, storedAnswer);
    QFETCH(bool, duplicate);
    if (postgres && !usePostgres())
        return;
    QVERIFY(insertRow(server(), QStringLiteral("timu"),
        { { QStringLiteral("mantype"), QStringLiteral("别的题库") },
            { QStringLiteral("QUESTION"), storedQuestion },
            { QStringLiteral("answer"), storedAnswer } })
                .ok());
    QuestionDraft d = draft();
    QFETCH(QString, question);
    QFETCH(QString, answer);
    d.boxes.timu = question;
    d.boxes.answer = answer;
    m_dialogs.expectInform();
    const SubmitOutcome outcome = submit(d);
    QCOMPARE(outcome.end, duplicate ? SubmitEnd::Duplicate : SubmitEnd::Stored);
    QCOMPARE(questions(server()).size(), duplicate ? 1 : 2);
    QCOMPARE(questions(local()).size(), duplicate ? 0 : 1);
    if (duplicate) {
        QCOMPARE(m_dialogs.lastMessage(),
            QStringLiteral("【错误】此题已经存在！【服务器】不能重复添加！"));
        // "[重置]" ran: the rejected question is gone, the number stays.
        QCOMPARE(d.boxes,
            (EditableBoxes {
                QString(), QString(), {}, QStringLiteral("普通"), QStringLiteral("--") }));
        QCOMPARE(d.id2, QStringLiteral("7"));
    } else {
        QCOMPARE(questions(server()).last().text("QUESTION"), question);
    }
}

void SubmitTest::questionPreparationIsShownAndStored()
{
    QuestionDraft d = draft();
    d.boxes.timu = QStringLiteral("他说'A.对B.错'\r\nE.不知道");
    const QString prepared = QStringLiteral("他说‘A对B错‘  E.不知道");
    m_dialogs.expectInform();
    QCOMPARE(submit(d).end, SubmitEnd::Stored);
    QCOMPARE(questions(server()).value(0).text("QUESTION"), prepared);
    QCOMPARE(questions(local()).value(0).text("QUESTION"), prepared);
    QCOMPARE(m_dialogs.lastMessage(), submitSuccessText(prepared));

    // A failing submit leaves the prepared text in the box, ready for the retry.
    QVERIFY(execute(server(),
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON timu "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"))
                .ok());
    QuestionDraft failing = draft();
    failing.boxes.timu = QStringLiteral("x'\r\ny");
    failing.ignoreErrors = false;
    m_dialogs.expectInform();
    QCOMPARE(submit(failing).end, SubmitEnd::Failed);
    QCOMPARE(failing.boxes.timu, QStringLiteral("x‘  y"));
    QCOMPARE(failing.id2, QStringLiteral("7"));
}

void SubmitTest::veryLongQuestionIsStillChecked()
{
    // Longer than the LIKE patterns SQLite accepts (50,000 bytes).
    const QString question
        = QStringLiteral("案例：") + QStringLiteral("变压器油温升高_%").repeated(3000);
    QuestionDraft d = draft();
    d.boxes.timu = question;
    m_dialogs.expectInform(2);
    QCOMPARE(submit(d).end, SubmitEnd::Stored);
    QCOMPARE(questions(server()).value(0).text("QUESTION"), question);
    d = draft();
    d.boxes.timu = question;
    QCOMPARE(submit(d).end, SubmitEnd::Duplicate);
    QCOMPARE(questions(server()).size(), 1);
}

// The message box of a 2,000-character question keeps its OK button on the screen.
void SubmitTest::longQuestionMessageShowsItsStart()
{
    const QString question = QStringLiteral("很长的题目").repeated(400);
    QuestionDraft d = draft();
    d.boxes.timu = question;
    d.pictures[kExplanationPictureSlot] = { true, m_home->filePath(QStringLiteral("w.jpg")) };
    QVERIFY(writeFile(d.pictures[kExplanationPictureSlot].path, jpegBytes(4, 4, Qt::red)));
    m_dialogs.expectInform();
    QCOMPARE(submit(d).end, SubmitEnd::Stored);
    const QString message = m_dialogs.lastMessage();
    QVERIFY2(message.startsWith(QStringLiteral("成功添加题目【") + question.left(120)
                 + QStringLiteral("……（全题共 2000 字，1 张图片）】")),
        qPrintable(message));
    QVERIFY(message.size() < 250);
    QCOMPARE(m_dialogs.captions().last(), message);
    QCOMPARE(questions(server()).value(0).text("QUESTION"), question);
}

void SubmitTest::sequenceNumber_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("stored");
    QTest::newRow("7 → 8") << QStringLiteral("7") << 8;
    QTest::newRow("7.9 → 8") << QStringLiteral("7.9") << 8;
    QTest::newRow("not numeric → 0") << QStringLiteral("七") << 0;
    QTest::newRow("32766 → 32767") << QStringLiteral("32766") << 32767;
    QTest::newRow("-32769 → -32768") << QStringLiteral("-32769") << -32768;
}

void SubmitTest::sequenceNumber()
{
    QFETCH(QString, box);
    QFETCH(int, stored);
    QuestionDraft d = draft();
    d.id2 = box;
    m_dialogs.expectInform();
    QCOMPARE(submit(d).end, SubmitEnd::Stored);
    QCOMPARE(questions(server()).value(0).integer("id2", -1), stored);
    QCOMPARE(questions(local()).value(0).integer("id2", -1), stored);
    QCOMPARE(d.id2, QString::number(stored));
}

void SubmitTest::noTypeTicked()
{
    QuestionDraft d = draft();
    d.type = QuestionType::None;
    m_dialogs.expectInform();
    QCOMPARE(submit(d).end, SubmitEnd::Stored);
    QVERIFY(questions(server()).value(0).isNull("Qtype"));
    QVERIFY(questions(local()).value(0).isNull("Qtype"));
}

void SubmitTest::explanationTemplateSequence()
{
    QuestionDraft d = draft();
    m_dialogs.expectInform(2);
    QCOMPARE(submit(d).end, SubmitEnd::Stored);
    QCOMPARE(m_variables.why0save, QStringLiteral("--\r\n"));
    QCOMPARE(d.boxes.why0, QStringLiteral("-"));

    d.boxes.timu = QStringLiteral("2+2=?");
    d.boxes.answer = QStringLiteral("D");
    d.boxes.options = { "1", "2", "3", "4", "", "" };
    QCOMPARE(submit(d).end, SubmitEnd::Stored);
    QCOMPARE(questions(server()).value(0).text("why0"), QStringLiteral("--\r\n"));
    QCOMPARE(questions(server()).value(1).text("why0"), QStringLiteral("-"));
    QCOMPARE(questions(local()).value(1).text("why0"), QStringLiteral("-"));
    QCOMPARE(m_variables.why0save, QStringLiteral("-"));
    QCOMPARE(questions(local()).value(1).integer("id2"), 9);
}

void SubmitTest::onlyExplanationPicture()
{
    static constexpr char stored[]
        = "\xff\xd8\xff\xe0 not quite a JPEG \x00\x01\x02 but stored as it is";
    const QByteArray bytes(stored, sizeof stored - 1); // the NUL inside is part of the picture
    const QString path = m_home->filePath(QStringLiteral("备注图.jpg"));
    QVERIFY(writeFile(path, bytes));
    QuestionDraft d = draft();
    d.pictures[7] = { true, path };
    d.pictures[1] = { false, path }; // an unticked flag stores nothing
    m_dialogs.expectInform();
    QCOMPARE(submit(d).end, SubmitEnd::Stored);
    for (Connection *db : { &server(), &local() }) {
        const Row row = questions(*db).value(0);
        QCOMPARE(row.bytes("WJPG"), bytes);
        for (const char *column : { "QJPG", "AJPG", "BJPG", "CJPG", "DJPG", "EJPG", "FJPG" })
            QVERIFY2(row.isNull(QLatin1String(column)), column);
    }
    QVERIFY(!d.pictures[7].flagged);
    QVERIFY(d.pictures[7].path.isEmpty());
    QCOMPARE(d.pictures[1].path, path); // option path boxes keep their text
}

void SubmitTest::questionPicturePathIsRewritten()
{
    const QByteArray bytes = QByteArray(70000, '\x5a') + QByteArray("\x00\xff", 2);
    QVERIFY(writeFile(m_home->filePath(QStringLiteral("题（   ）图.jpg")), bytes));
    QuestionDraft d = draft();
    d.pictures[0] = { true, m_home->filePath(QStringLiteral("题()图.jpg")) };
    m_dialogs.expectInform();
    QCOMPARE(submit(d).end, SubmitEnd::Stored);
    QCOMPARE(questions(server()).value(0).bytes("QJPG"), bytes);
    QCOMPARE(questions(local()).value(0).bytes("QJPG"), bytes);
    QCOMPARE(d.pictures[0].path, m_home->filePath(QStringLiteral("题（   ）图.jpg")));
}

void SubmitTest::missingFlaggedFile()
{
    QuestionDraft d = draft();
    const QString missing = m_home->filePath(QStringLiteral("sysimg/bjpg.jpg"));
    d.pictures[2] = { true, missing };
    const QuestionDraft before = d;
    m_dialogs.expectYesNo(false);
    QCOMPARE(submit(d).end, SubmitEnd::Stopped);
    QVERIFY(m_dialogs.dialogs().last().text.contains(QDir::toNativeSeparators(missing)));
    QVERIFY(m_dialogs.dialogs().last().text.contains(QStringLiteral("选项B图片")));
    QCOMPARE(d.boxes, before.boxes);
    QCOMPARE(d.pictures[2].flagged, true);
    QCOMPARE(m_disabled, 0);
    QVERIFY(questions(server()).isEmpty() && questions(local()).isEmpty());

    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QCOMPARE(submit(d).end, SubmitEnd::Stored);
    QVERIFY(questions(server()).value(0).isNull("BJPG"));
}

void SubmitTest::localFailureWithdrawsTheServerRow()
{
    QVERIFY(execute(local(),
        QStringLiteral("CREATE TRIGGER full_disk BEFORE INSERT ON timu "
                       "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"))
                .ok());
    QuestionDraft d = draft();
    const QuestionDraft before = d;
    m_dialogs.expectInform();
    const SubmitOutcome outcome = submit(d);
    QCOMPARE(outcome.end, SubmitEnd::Failed);
    QVERIFY(outcome.buttonsDisabled);
    QVERIFY(outcome.sid.isEmpty());
    QVERIFY2(m_dialogs.lastMessage().contains(QStringLiteral("已撤回")),
        qPrintable(m_dialogs.lastMessage()));
    QVERIFY(m_dialogs.lastMessage().contains(QStringLiteral("disk is full")));
    QVERIFY(questions(server()).isEmpty());
    QCOMPARE(d.boxes, before.boxes);
    QCOMPARE(d.id2, QStringLiteral("7"));
    QCOMPARE(m_dialogs.beeps(), 0);

    // The retry, once the local database takes rows again, stores the same number.
    QVERIFY(execute(local(), QStringLiteral("DROP TRIGGER full_disk")).ok());
    m_dialogs.expectInform();
    QCOMPARE(submit(d).end, SubmitEnd::Stored);
    QCOMPARE(questions(server()).size(), 1);
    QCOMPARE(questions(local()).value(0).integer("id2"), 8);
}

void SubmitTest::strayServerRowIsNamed()
{
    QVERIFY(execute(local(),
        QStringLiteral("CREATE TRIGGER full_disk BEFORE INSERT ON timu "
                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END"))
                .ok());
    QVERIFY(execute(server(),
        QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON timu "
                       "BEGIN SELECT RAISE(ABORT, 'read only'); END"))
                .ok());
    QuestionDraft d = draft();
    m_dialogs.expectInform();
    QCOMPARE(submit(d).end, SubmitEnd::Failed);
    const QList<Row> stray = questions(server());
    QCOMPARE(stray.size(), 1);
    QVERIFY2(m_dialogs.lastMessage().contains(QStringLiteral("编号(id)为 ") + stray[0].text("id")),
        qPrintable(m_dialogs.lastMessage()));
}

void SubmitTest::unreachableServer_data()
{
    QTest::addColumn<bool>("ignoreErrors");
    QTest::addColumn<bool>("stop"); // the answer to "是否中止操作？"
    QTest::newRow("忽略错误, 是 stops") << true << true;
    QTest::newRow("忽略错误, 否 goes on locally") << true << false;
    QTest::newRow("without 忽略错误") << false << false;
}

void SubmitTest::unreachableServer()
{
    QFETCH(bool, ignoreErrors);
    QFETCH(bool, stop);
    QuestionDraft d = draft();
    d.serverBox = QStringLiteral("127.0.0.1,5999"); // nothing serves this address
    d.ignoreErrors = ignoreErrors;
    const QuestionDraft before = d;
    if (ignoreErrors)
        m_dialogs.expectYesNo(stop);
    m_dialogs.expectInform(ignoreErrors && stop ? 0 : 1);
    ServerSession session;
    const SubmitOutcome outcome = submit(d, &session);
    QVERIFY(m_dialogs.allAnswered());
    const QList<Row> localRows = questions(local());
    if (ignoreErrors) {
        const ScriptedInteraction::Dialog &question = m_dialogs.dialogs().first();
        QCOMPARE(question.title, QStringLiteral("是否更换服务器再重试?"));
        QVERIFY(question.text.startsWith(QStringLiteral("【错误】服务器连接出错，错误码:3704，")));
    }
    if (ignoreErrors && !stop) {
        QCOMPARE(outcome.end, SubmitEnd::StoredLocally);
        QCOMPARE(localRows.size(), 1);
        QVERIFY(localRows[0].isNull("sid"));
        QVERIFY(questions(server()).isEmpty());
        QVERIFY(!m_dialogs.lastMessage().contains(QStringLiteral("成功添加题目")));
        QVERIFY(m_dialogs.lastMessage().contains(QStringLiteral(
            "只写入了【本地库】，【服务器】上没有这道题（连接【服务器】时出错，错误码:3704")));
        QVERIFY(m_dialogs.lastMessage().contains(QStringLiteral("\n详细信息：")));
        QCOMPARE(outcome.sid, localRows[0].text("id"));
        return;
    }
    QCOMPARE(outcome.end, ignoreErrors ? SubmitEnd::Stopped : SubmitEnd::Failed);
    QVERIFY(localRows.isEmpty());
    QCOMPARE(d.boxes.answer, before.boxes.answer);
    QCOMPARE(d.id2, QStringLiteral("7"));
    if (!ignoreErrors) {
        // What failed in the editor's words, then the driver's own text as the detail.
        const QString message = m_dialogs.lastMessage();
        QVERIFY2(message.startsWith(QStringLiteral(
                     "【错误】连接【服务器】时出错（错误码:3704[数据库无法连接]）。\n详细信息：")),
            qPrintable(message));
        QVERIFY2(
            message.contains(QStringLiteral("ag2-127.0.0.1-5999.sqlite")), qPrintable(message));
        QVERIFY(!message.contains(QStringLiteral("第13步")));
    }
}

void SubmitTest::failingServerStatementInsertsNothing()
{
    // A reachable server whose duplicate check cannot run must not take the question.
    QVERIFY(execute(server(), QStringLiteral("ALTER TABLE timu RENAME COLUMN answer TO answer_old"))
                .ok());
    QVERIFY(execute(server(), QStringLiteral("ALTER TABLE timu ADD COLUMN answer TEXT")).ok());
    QVERIFY(execute(server(),
        QStringLiteral("CREATE TRIGGER check_fails BEFORE INSERT ON timu "
                       "BEGIN SELECT RAISE(ABORT, 'query failed'); END"))
                .ok());
    for (const bool ignoreErrors : { false, true }) {
        QuestionDraft d = draft();
        d.ignoreErrors = ignoreErrors;
        if (ignoreErrors)
            m_dialogs.expectYesNo(true);
        else
            m_dialogs.expectInform();
        const SubmitOutcome outcome = submit(d);
        QCOMPARE(outcome.end, ignoreErrors ? SubmitEnd::Stopped : SubmitEnd::Failed);
        QVERIFY(questions(server()).isEmpty());
        QVERIFY(questions(local()).isEmpty());
    }
    const QString message = m_dialogs.messages().value(0);
    QVERIFY2(message.startsWith(QStringLiteral("【错误】在【服务器】查重并写入题目时出错")),
        qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("query failed")), qPrintable(message));
}

void SubmitTest::silentWebsiteDoesNotHoldTheSubmit()
{
    m_settings.httpTimeoutSeconds = 120;
    QuestionDraft d = draft();
    m_dialogs.expectInform();
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(submit(d).end, SubmitEnd::Stored);
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    QTRY_VERIFY(m_site->received().startsWith("GET /ag2/addmantype.asp?"));
}

void SubmitTest::localOnlySession()
{
    m_run.localOnly = true;
    QuestionDraft d = draft();
    m_dialogs.expectInform();
    QCOMPARE(submit(d).end, SubmitEnd::Stored);
    QVERIFY(questions(server()).isEmpty());
    const QList<Row> localRows = questions(local());
    QCOMPARE(localRows.size(), 1);
    QVERIFY(localRows[0].isNull("sid"));
    QVERIFY(m_dialogs.lastMessage().contains(QStringLiteral("到【本地库】")));
    QTest::qWait(200);
    QVERIFY(m_site->received().isEmpty());
}

void SubmitTest::postgresPairByteForByte()
{
    if (!usePostgres())
        return;
    QByteArray picture;
    for (int i = 0; i < 300000; ++i)
        picture.append(char(i * 7 % 256));
    const QString path = m_home->filePath(QStringLiteral("a.jpg"));
    QVERIFY(writeFile(path, picture));
    QVERIFY(writeFile(m_home->filePath(QStringLiteral("empty.jpg")), QByteArray()));
    QuestionDraft d = draft();
    d.boxes.timu = QStringLiteral("O'Neil 说：50%_[x]\\y");
    d.pictures[1] = { true, path };
    d.pictures[7] = { true, m_home->filePath(QStringLiteral("empty.jpg")) };
    ServerSession session;
    m_dialogs.expectInform(2);
    QCOMPARE(submit(d, &session).end, SubmitEnd::Stored);
    const Row serverRow = questions(server()).value(0);
    const Row localRow = questions(local()).value(0);
    for (const Row &row : { serverRow, localRow }) {
        QCOMPARE(row.text("QUESTION"), QStringLiteral("O‘Neil 说：50%_[x]\\y"));
        QCOMPARE(row.bytes("AJPG"), picture);
        QVERIFY(!row.isNull("WJPG"));
        QCOMPARE(row.bytes("WJPG").size(), 0);
        QVERIFY(row.isNull("QJPG"));
        QVERIFY(!row.isNull("SE"));
        QCOMPARE(row.integer("id2"), 8);
    }
    QCOMPARE(localRow.text("sid"), serverRow.text("id"));

    // The kept link serves the next question too.
    d.boxes.timu = QStringLiteral("第二题");
    d.boxes.answer = QStringLiteral("A");
    d.boxes.options = { "1", "2", "", "", "", "" };
    QCOMPARE(submit(d, &session).end, SubmitEnd::Stored);
    QCOMPARE(questions(server()).value(1).integer("id2"), 9);
}

void SubmitTest::keptLinkReconnectsAfterTheServerDroppedIt()
{
    if (!usePostgres())
        return;
    ServerSession session;
    QuestionDraft d = draft();
    m_dialogs.expectInform(2);
    QCOMPARE(submit(d, &session).end, SubmitEnd::Stored);
    // The server ends every other session of the database, the kept one among them.
    QVERIFY(selectRows(server(),
        QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                       "WHERE datname = current_database() AND pid <> pg_backend_pid()"))
                .ok());
    d.boxes.timu = QStringLiteral("断线后的题");
    d.boxes.answer = QStringLiteral("A");
    d.boxes.options = { "1", "2", "", "", "", "" };
    QCOMPARE(submit(d, &session).end, SubmitEnd::Stored);
    QCOMPARE(questions(server()).size(), 2);
    QCOMPARE(questions(local()).size(), 2);
    QVERIFY(m_dialogs.allAnswered());
}

QTEST_GUILESS_MAIN(SubmitTest)
#include "tst_submit.moc"
