#include "data/database.h"
#include "edited_rows.h"
#include "editing/edit_window_variables.h"
#include "editing/question_loading.h"
#include "editing/question_saving.h"
#include "postgres_fixture.h"
#include "sqlite_home_fixture.h"
#include "support/scripted_interaction.h"
#include "test_files.h"

#include <QFile>
#include <QTest>

namespace {

const QString kBank = QStringLiteral("高数");

// The row the submit left: every column the save writes, and the ones it must leave alone. The
// server's rows have no sid.
QList<Field> submittedRow(const std::optional<QString> &sid = QStringLiteral("77"))
{
    QList<Field> row = {
        { QStringLiteral("mantype"), QStringLiteral("旧题库") },
        { QStringLiteral("QUESTION"), QStringLiteral("原来的题") },
        { QStringLiteral("answer"), QStringLiteral("A") },
        { QStringLiteral("Qtype"), QStringLiteral("单选题") },
        { QStringLiteral("nandu"), QStringLiteral("普通") },
        { QStringLiteral("why0"), QStringLiteral("--") },
        { QStringLiteral("SA"), QStringLiteral("一") },
        { QStringLiteral("SB"), QStringLiteral("二") },
        { QStringLiteral("SC"), QStringLiteral("三") },
        { QStringLiteral("SD"), QStringLiteral("四") },
        { QStringLiteral("adder"), QStringLiteral("张三") },
        { QStringLiteral("id2"), 12 },
        { QStringLiteral("QJPG"), QByteArray("old question picture") },
        { QStringLiteral("AJPG"), QByteArray("old A picture") },
    };
    if (sid)
        row << Field { QStringLiteral("sid"), *sid };
    return row;
}

} // namespace

// Saving the edited question: the local row through SQLite, the server twin through PostgreSQL.
class QuestionSavingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void savesEveryEditedColumn();
    void checksInOrder_data();
    void checksInOrder();
    void fillInSavesWithoutOptionB();
    void noTypeKeepsTheStoredType();
    void deleteTicked();
    void rowDeletedBeforeTheSave();
    void flaggedMissingFile_data();
    void flaggedMissingFile();
    void invalidSidSavesNothing();
    void unreachableLocalDatabase();
    void restoreRememberedTexts();
    void serverTwinOnRequest();
    void serverTwinMissing();
    void correctionGoesWhereTheQuestionIs();
    void serverRowIdentity_data();
    void serverRowIdentity();
    void correctionSendsEveryPicture();

private:
    EditDraft draft(qint64 id);
    EditSaveOutcome save(EditDraft &draft);
    Row stored(qint64 id);
    qint64 add(const QList<Field> &fields = submittedRow());
    // Ticks 同时修改服务器 on the question as loaded, stored on address as twin.
    void correctServer(EditDraft &draft, qint64 id, const QString &address, qint64 twin);

    std::unique_ptr<SqliteHome> m_home;
    Settings m_settings;
    ScriptedInteraction m_dialogs;
    EditWindowVariables m_variables;
    int m_disabled = 0;
    PostgresFixture m_pg;
};

void QuestionSavingTest::init()
{
    m_home = std::make_unique<SqliteHome>();
    m_settings = m_home->settings();
    m_dialogs = ScriptedInteraction();
    m_variables = EditWindowVariables();
    m_disabled = 0;
}

void QuestionSavingTest::cleanup()
{
    QVERIFY(m_dialogs.allAnswered());
    m_home.reset();
}

qint64 QuestionSavingTest::add(const QList<Field> &fields)
{
    Result<Connection> local = m_home->openLocal();
    return local ? addQuestionRow(*local, fields) : -1;
}

Row QuestionSavingTest::stored(qint64 id)
{
    Result<Connection> local = m_home->openLocal();
    return local ? questionRow(*local, id) : Row();
}

// The window as loaded, with the question corrected.
EditDraft QuestionSavingTest::draft(qint64 id)
{
    EditDraft draft;
    draft.sid = QString::number(id);
    draft.bank = kBank;
    draft.type = QuestionType::Multiple;
    draft.boxes.timu = QStringLiteral("O'Neil 的题\r\nA.对 B.错");
    draft.boxes.answer = QStringLiteral("AB");
    draft.boxes.options = { QStringLiteral("一\r\n行"), QStringLiteral("二"), QStringLiteral("三"),
        QString(""), QString(""), QString("") };
    draft.boxes.nandu = QStringLiteral("困难");
    draft.boxes.why0 = QStringLiteral("解析\r\n第二行");
    return draft;
}

EditSaveOutcome QuestionSavingTest::save(EditDraft &draft)
{
    const EditSaveContext context { m_settings, [this] { ++m_disabled; } };
    return saveEditedQuestion(draft, m_variables, context, m_dialogs);
}

void QuestionSavingTest::savesEveryEditedColumn()
{
    const qint64 id = add();
    EditDraft edited = draft(id);
    m_dialogs.expectInform();
    const EditSaveOutcome outcome = save(edited);
    QCOMPARE(outcome.end, EditSaveEnd::Saved);
    QVERIFY(outcome.saveDisabled);
    QCOMPARE(m_disabled, 1);

    const QString tidied = QStringLiteral("O‘Neil 的题  A对 B错");
    QCOMPARE(
        m_dialogs.lastMessage(), QStringLiteral("成功保存题目【") + tidied + QStringLiteral("】"));
    QCOMPARE(m_dialogs.lastCaption(), m_dialogs.lastMessage());
    QCOMPARE(edited.boxes.timu, tidied);
    QCOMPARE(edited.boxes.options[0], QStringLiteral("一行"));

    const Row row = stored(id);
    QCOMPARE(row.text(QStringLiteral("QUESTION")), tidied);
    QCOMPARE(row.text(QStringLiteral("answer")), QStringLiteral("AB"));
    QCOMPARE(row.text(QStringLiteral("Qtype")), QStringLiteral("多选题"));
    QCOMPARE(row.text(QStringLiteral("nandu")), QStringLiteral("困难"));
    QCOMPARE(row.text(QStringLiteral("why0")), QStringLiteral("解析\r\n第二行"));
    QCOMPARE(row.text(QStringLiteral("SA")), QStringLiteral("一行"));
    QCOMPARE(row.text(QStringLiteral("SC")), QStringLiteral("三"));
    for (const char *emptied : { "SD", "SE", "SF" }) {
        QVERIFY2(!row.isNull(QLatin1String(emptied)), emptied);
        QCOMPARE(row.text(QLatin1String(emptied)), QString());
    }
    // What the save never writes, and the pictures nobody flagged.
    QCOMPARE(row.text(QStringLiteral("mantype")), QStringLiteral("旧题库"));
    QCOMPARE(row.text(QStringLiteral("adder")), QStringLiteral("张三"));
    QCOMPARE(row.integer(QStringLiteral("id2")), 12);
    QCOMPARE(row.text(QStringLiteral("sid")), QStringLiteral("77"));
    QCOMPARE(row.bytes(QStringLiteral("QJPG")), QByteArray("old question picture"));
    QCOMPARE(row.bytes(QStringLiteral("AJPG")), QByteArray("old A picture"));

    QCOMPARE(m_variables.timubak, tidied);
    QCOMPARE(m_variables.optionbak[0], QStringLiteral("一行"));
    QCOMPARE(m_variables.why0bak, QStringLiteral("解析\r\n第二行"));
    QCOMPARE(m_variables.why0save, QStringLiteral("解析\r\n第二行"));
}

void QuestionSavingTest::checksInOrder_data()
{
    QTest::addColumn<QStringList>("emptied"); // bank, timu, answer, SA, SB
    QTest::addColumn<QString>("message");
    QTest::newRow("everything") << QStringList { "bank", "timu", "answer", "SA", "SB" }
                                << QStringLiteral("题库不能为空");
    QTest::newRow("question and answer")
        << QStringList { "timu", "answer" } << QStringLiteral("题目不能为空");
    QTest::newRow("answer and SA")
        << QStringList { "answer", "SA" } << QStringLiteral("答案不能为空");
    QTest::newRow("SA and SB") << QStringList { "SA", "SB" } << QStringLiteral("选项A不能为空");
    QTest::newRow("SB") << QStringList { "SB" } << QStringLiteral("选项B不能为空");
}

void QuestionSavingTest::checksInOrder()
{
    QFETCH(QStringList, emptied);
    QFETCH(QString, message);
    const qint64 id = add();
    EditDraft edited = draft(id);
    if (emptied.contains("bank"))
        edited.bank.clear();
    if (emptied.contains("timu"))
        edited.boxes.timu.clear();
    if (emptied.contains("answer"))
        edited.boxes.answer.clear();
    if (emptied.contains("SA"))
        edited.boxes.options[0].clear();
    if (emptied.contains("SB"))
        edited.boxes.options[1].clear();
    m_dialogs.expectInform();
    const EditSaveOutcome outcome = save(edited);
    QCOMPARE(outcome.end, EditSaveEnd::Invalid);
    QVERIFY(!outcome.saveDisabled);
    QCOMPARE(m_dialogs.lastMessage(), message);
    QCOMPARE(m_disabled, 0);
    QCOMPARE(stored(id).text(QStringLiteral("QUESTION")), QStringLiteral("原来的题"));
    // The explanation template is taken before the checks.
    QCOMPARE(m_variables.why0save, QStringLiteral("解析\r\n第二行"));
    QVERIFY(m_variables.timubak.isEmpty());
}

void QuestionSavingTest::fillInSavesWithoutOptionB()
{
    for (const QuestionType type : { QuestionType::FillIn, QuestionType::Applied }) {
        const qint64 id = add();
        EditDraft edited = draft(id);
        edited.type = type;
        edited.boxes.options[1].clear();
        m_dialogs.expectInform();
        QCOMPARE(save(edited).end, EditSaveEnd::Saved);
        const Row row = stored(id);
        QCOMPARE(row.text(QStringLiteral("Qtype")), questionTypeText(type));
        QVERIFY(!row.isNull(QStringLiteral("SB")));
        QCOMPARE(row.text(QStringLiteral("SB")), QString());
    }
}

void QuestionSavingTest::noTypeKeepsTheStoredType()
{
    const qint64 id = add();
    EditDraft edited = draft(id);
    edited.type = QuestionType::None;
    m_dialogs.expectInform();
    QCOMPARE(save(edited).end, EditSaveEnd::Saved);
    QCOMPARE(stored(id).text(QStringLiteral("Qtype")), QStringLiteral("单选题"));
}

void QuestionSavingTest::deleteTicked()
{
    const qint64 id = add();
    const qint64 other = add();
    EditDraft edited = draft(id);
    edited.deleteQuestion = true;
    m_dialogs.expectInform();
    QCOMPARE(save(edited).end, EditSaveEnd::Saved);
    QVERIFY(m_dialogs.lastMessage().startsWith(QStringLiteral("成功保存题目【O‘Neil")));
    QCOMPARE(stored(id).count(), 0);
    QCOMPARE(stored(other).text(QStringLiteral("QUESTION")), QStringLiteral("原来的题"));
    QCOMPARE(m_variables.timubak, QStringLiteral("O‘Neil 的题  A对 B错"));
}

void QuestionSavingTest::rowDeletedBeforeTheSave()
{
    for (const bool deleting : { false, true }) {
        const qint64 id = add();
        {
            Result<Connection> local = m_home->openLocal();
            QVERIFY(local.ok());
            QVERIFY(execute(*local, QStringLiteral("DELETE FROM timu WHERE id = ?"), { id }).ok());
        }
        EditDraft edited = draft(id);
        edited.deleteQuestion = deleting;
        m_dialogs.clearRecord();
        m_dialogs.expectInform();
        const EditSaveOutcome outcome = save(edited);
        QCOMPARE(outcome.end, EditSaveEnd::Failed);
        QVERIFY(outcome.saveDisabled); // the window enables 保存编辑 again
        QCOMPARE(m_dialogs.messages().size(), 1);
        QVERIFY(!m_dialogs.lastMessage().contains(QStringLiteral("成功")));
        QVERIFY2(m_dialogs.lastMessage().contains(QString::number(id)),
            qPrintable(m_dialogs.lastMessage()));
        QVERIFY(m_dialogs.captions().isEmpty());
        QVERIFY(m_variables.timubak.isEmpty());
    }
}

void QuestionSavingTest::flaggedMissingFile_data()
{
    QTest::addColumn<bool>("goOn");
    QTest::newRow("save without it") << true;
    QTest::newRow("stop") << false;
}

void QuestionSavingTest::flaggedMissingFile()
{
    QFETCH(bool, goOn);
    const qint64 id = add();
    const QString present = m_home->filePath(QStringLiteral("new-b.jpg"));
    QVERIFY(writeFile(present, "new B picture"));
    EditDraft edited = draft(id);
    edited.pictures[0] = { true, m_home->filePath(QStringLiteral("gone.jpg")) }; // QJPG
    edited.pictures[2] = { true, present }; // BJPG
    edited.pictures[3] = { true, QString() }; // CJPG: nothing chosen, skipped silently
    edited.pictures[4] = { false, present }; // DJPG: not flagged
    m_dialogs.expectYesNo(goOn);
    if (goOn)
        m_dialogs.expectInform();
    const EditSaveOutcome outcome = save(edited);
    QVERIFY(m_dialogs.dialogs().first().text.contains(QStringLiteral("gone.jpg")));
    QVERIFY(!m_dialogs.dialogs().first().text.contains(QStringLiteral("new-b.jpg")));
    const Row row = stored(id);
    QCOMPARE(row.bytes(QStringLiteral("QJPG")), QByteArray("old question picture"));
    QVERIFY(row.isNull(QStringLiteral("CJPG")));
    QVERIFY(row.isNull(QStringLiteral("DJPG")));
    if (goOn) {
        QCOMPARE(outcome.end, EditSaveEnd::Saved);
        QCOMPARE(row.bytes(QStringLiteral("BJPG")), QByteArray("new B picture"));
    } else {
        QCOMPARE(outcome.end, EditSaveEnd::Invalid);
        QCOMPARE(m_disabled, 0);
        QVERIFY(row.isNull(QStringLiteral("BJPG")));
        QCOMPARE(row.text(QStringLiteral("QUESTION")), QStringLiteral("原来的题"));
    }
}

void QuestionSavingTest::invalidSidSavesNothing()
{
    const qint64 id = add();
    EditDraft edited = draft(id);
    edited.sid = QString::number(id) + QStringLiteral(" OR 1=1");
    m_dialogs.expectInform();
    QCOMPARE(save(edited).end, EditSaveEnd::Invalid);
    QVERIFY(m_dialogs.lastMessage().contains(QStringLiteral("不是数字")));
    QCOMPARE(stored(id).text(QStringLiteral("QUESTION")), QStringLiteral("原来的题"));
}

void QuestionSavingTest::unreachableLocalDatabase()
{
    const qint64 id = add();
    // A file where the database's folder should be.
    QFile blocker(m_home->filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_settings.localTemplate = QStringLiteral("sqlite:{home}/blocker/anguidb.sqlite");
    EditDraft edited = draft(id);
    m_dialogs.expectInform();
    const EditSaveOutcome outcome = save(edited);
    QCOMPARE(outcome.end, EditSaveEnd::Failed);
    QVERIFY(outcome.saveDisabled);
    QVERIFY(m_dialogs.lastMessage().startsWith(QStringLiteral("【错误】打开【本地库】时出错")));
    QVERIFY(m_dialogs.captions().isEmpty());
}

void QuestionSavingTest::restoreRememberedTexts()
{
    EditableBoxes boxes;
    boxes.timu = QStringLiteral("正在改的题");
    boxes.answer = QStringLiteral("C");
    boxes.options[0] = QStringLiteral("甲");
    boxes.why0 = QStringLiteral("解析");

    m_dialogs.expectYesNo(false);
    QVERIFY(!::restoreRememberedTexts(boxes, m_variables, m_dialogs));
    QCOMPARE(boxes.timu, QStringLiteral("正在改的题"));
    QCOMPARE(m_dialogs.dialogs().last().title, QStringLiteral("是否还原上道题目的文字？"));
    QCOMPARE(
        m_dialogs.dialogs().last().text, QStringLiteral("是否要还原上道题目的文字来添加这道题?"));

    // Before any save the remembered texts are empty, and restoring empties the boxes.
    m_dialogs.expectYesNo(true);
    QVERIFY(::restoreRememberedTexts(boxes, m_variables, m_dialogs));
    QVERIFY(boxes.timu.isEmpty() && boxes.options[0].isEmpty() && boxes.why0.isEmpty());
    QCOMPARE(boxes.answer, QStringLiteral("C")); // not remembered

    const qint64 id = add();
    EditDraft edited = draft(id);
    m_dialogs.expectInform();
    QCOMPARE(save(edited).end, EditSaveEnd::Saved);
    m_dialogs.expectYesNo(true);
    QVERIFY(::restoreRememberedTexts(boxes, m_variables, m_dialogs));
    QCOMPARE(boxes.timu, edited.boxes.timu);
    QCOMPARE(boxes.options, edited.boxes.options);
    QCOMPARE(boxes.why0, edited.boxes.why0);
}

void QuestionSavingTest::correctServer(
    EditDraft &draft, qint64 id, const QString &address, qint64 twin)
{
    draft.alsoServer = true;
    draft.loaded = loadQuestion(m_settings, QString::number(id), m_dialogs);
    draft.storedOn = ServerTwin { address, twin };
}

void QuestionSavingTest::serverTwinOnRequest()
{
    QUELVO_REQUIRE_POSTGRES(m_pg);
    m_settings = m_pg.settings(m_home->path());
    Result<Connection> server = m_pg.open();
    QVERIFY(server.ok());
    const qint64 twin = addQuestionRow(*server, submittedRow(std::nullopt));
    const qint64 bystander = addQuestionRow(*server, submittedRow(std::nullopt));
    QVERIFY(twin > 0 && bystander > 0);
    const qint64 id = add(submittedRow(QString::number(twin)));
    const QString picture = m_home->filePath(QStringLiteral("a.jpg"));
    const QByteArray pictureBytes = jpegBytes(10, 10, Qt::green);
    QVERIFY(writeFile(picture, pictureBytes));

    // Unticked: only the local row changes.
    EditDraft edited = draft(id);
    correctServer(edited, id, m_pg.address(), twin);
    edited.alsoServer = false;
    m_dialogs.expectInform();
    QCOMPARE(save(edited).end, EditSaveEnd::Saved);
    QCOMPARE(
        questionRow(*server, twin).text(QStringLiteral("QUESTION")), QStringLiteral("原来的题"));

    // Ticked: the same corrected columns reach the twin, in one statement; the rest stays.
    edited = draft(id);
    edited.boxes.answer = QStringLiteral("B");
    edited.pictures[1] = { true, picture };
    correctServer(edited, id, m_pg.address(), twin);
    m_dialogs.expectInform();
    QCOMPARE(save(edited).end, EditSaveEnd::Saved);
    QVERIFY(m_dialogs.lastMessage().endsWith(QStringLiteral("【本地库】和【服务器】都已修改。")));
    const Row row = questionRow(*server, twin);
    QCOMPARE(row.text(QStringLiteral("QUESTION")), QStringLiteral("O‘Neil 的题  A对 B错"));
    QCOMPARE(row.text(QStringLiteral("answer")), QStringLiteral("B"));
    QCOMPARE(row.text(QStringLiteral("Qtype")), QStringLiteral("多选题"));
    QCOMPARE(row.text(QStringLiteral("SA")), QStringLiteral("一行"));
    QVERIFY(!row.isNull(QStringLiteral("SD")));
    QCOMPARE(row.bytes(QStringLiteral("AJPG")), pictureBytes);
    QCOMPARE(row.bytes(QStringLiteral("QJPG")), QByteArray("old question picture"));
    QCOMPARE(row.text(QStringLiteral("mantype")), QStringLiteral("旧题库"));
    QCOMPARE(row.integer(QStringLiteral("id2")), 12);
    QCOMPARE(stored(id).bytes(QStringLiteral("AJPG")), pictureBytes);
    QCOMPARE(questionRow(*server, bystander).text(QStringLiteral("answer")), QStringLiteral("A"));

    // 删题 deletes the local row only, and says so.
    edited = draft(id);
    edited.deleteQuestion = true;
    correctServer(edited, id, m_pg.address(), twin);
    m_dialogs.expectInform();
    QCOMPARE(save(edited).end, EditSaveEnd::Saved);
    QVERIFY(m_dialogs.lastMessage().contains(QStringLiteral("【服务器】上的没有改动")));
    QCOMPARE(stored(id).count(), 0);
    QVERIFY(questionRow(*server, twin).count() > 0);
}

// A row that is gone, or a server that cannot be reached, is found before anything is written.
void QuestionSavingTest::serverTwinMissing()
{
    QUELVO_REQUIRE_POSTGRES(m_pg);
    m_settings = m_pg.settings(m_home->path());
    const qint64 id = add(submittedRow(QStringLiteral("999999")));
    EditDraft edited = draft(id);
    correctServer(edited, id, m_pg.address(), 999999);
    m_dialogs.expectInform();
    const EditSaveOutcome outcome = save(edited);
    QCOMPARE(outcome.end, EditSaveEnd::Failed);
    QVERIFY(outcome.saveDisabled);
    QVERIFY2(m_dialogs.lastMessage().contains(QStringLiteral("编号为 999999 的题目已经不在了")),
        qPrintable(m_dialogs.lastMessage()));
    QVERIFY(m_dialogs.captions().isEmpty());
    QCOMPARE(stored(id).text(QStringLiteral("answer")), QStringLiteral("A"));
    QVERIFY(m_variables.timubak.isEmpty());

    edited = draft(id);
    correctServer(edited, id, QStringLiteral("127.0.0.1,1"), 999999);
    m_dialogs.expectInform();
    QCOMPARE(save(edited).end, EditSaveEnd::Failed);
    QVERIFY2(m_dialogs.lastMessage().startsWith(
                 QStringLiteral("【错误】连接【服务器】127.0.0.1,1时出错（错误码:3704")),
        qPrintable(m_dialogs.lastMessage()));
    QCOMPARE(stored(id).text(QStringLiteral("answer")), QStringLiteral("A"));
}

// Two servers whose rows 1 are different questions: the correction goes to the server the
// question was stored on, and a row that is another question is never overwritten.
void QuestionSavingTest::correctionGoesWhereTheQuestionIs()
{
    const QString main = QStringLiteral("127.0.0.1,7001");
    const QString backup = QStringLiteral("127.0.0.1,7002");
    Result<Connection> mainServer = m_home->createServer(main);
    Result<Connection> backupServer = m_home->createServer(backup);
    QVERIFY(mainServer.ok() && backupServer.ok());
    const qint64 twin = addQuestionRow(*mainServer, submittedRow(std::nullopt));
    QList<Field> other = submittedRow(std::nullopt);
    other[1].value = QStringLiteral("李四的题");
    other[10].value = QStringLiteral("李四");
    QCOMPARE(addQuestionRow(*backupServer, other), twin);
    const qint64 id = add(submittedRow(QString::number(twin)));

    // Remembered on the backup (a wrong place): refused, all three rows unchanged.
    EditDraft edited = draft(id);
    correctServer(edited, id, backup, twin);
    m_dialogs.expectInform();
    QCOMPARE(save(edited).end, EditSaveEnd::Failed);
    QVERIFY2(m_dialogs.lastMessage().contains(QStringLiteral("不是这道题")),
        qPrintable(m_dialogs.lastMessage()));
    QCOMPARE(stored(id).text(QStringLiteral("QUESTION")), QStringLiteral("原来的题"));

    // Not remembered (reopened after a restart): refused without a guess.
    edited = draft(id);
    correctServer(edited, id, main, twin);
    edited.storedOn.reset();
    m_dialogs.expectInform();
    QCOMPARE(save(edited).end, EditSaveEnd::Invalid);
    QVERIFY(m_dialogs.lastMessage().contains(QStringLiteral("不知道这道题存在哪台【服务器】上")));
    QCOMPARE(m_disabled, 1);

    edited = draft(id);
    correctServer(edited, id, main, twin);
    m_dialogs.expectInform();
    QCOMPARE(save(edited).end, EditSaveEnd::Saved);
    QCOMPARE(questionRow(*mainServer, twin).text(QStringLiteral("answer")), QStringLiteral("AB"));
    const Row untouched = questionRow(*backupServer, twin);
    QCOMPARE(untouched.text(QStringLiteral("QUESTION")), QStringLiteral("李四的题"));
    QCOMPARE(untouched.text(QStringLiteral("answer")), QStringLiteral("A"));
}

void QuestionSavingTest::serverRowIdentity_data()
{
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("adder");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("accepted");
    const QString bank = QStringLiteral("旧题库");
    const QString adder = QStringLiteral("张三");
    const QString question = QStringLiteral("原来的题");
    QTest::newRow("same bank and adder, text changed there")
        << bank << adder << QStringLiteral("别人改过的题") << true;
    QTest::newRow("same text, moved to another bank")
        << QStringLiteral("新题库") << QStringLiteral("管理员") << question << true;
    QTest::newRow("same adder, another bank and text")
        << QStringLiteral("新题库") << adder << QStringLiteral("另一道") << false;
    QTest::newRow("same bank, another adder and text")
        << bank << QStringLiteral("李四") << QStringLiteral("另一道") << false;
}

void QuestionSavingTest::serverRowIdentity()
{
    QFETCH(QString, bank);
    QFETCH(QString, adder);
    QFETCH(QString, question);
    QFETCH(bool, accepted);
    const QString address = QStringLiteral("127.0.0.1,7001");
    Result<Connection> server = m_home->createServer(address);
    QVERIFY(server.ok());
    QList<Field> row = submittedRow(std::nullopt);
    row[0].value = bank;
    row[1].value = question;
    row[10].value = adder;
    const qint64 twin = addQuestionRow(*server, row);
    const qint64 id = add(submittedRow(QString::number(twin)));
    EditDraft edited = draft(id);
    correctServer(edited, id, address, twin);
    m_dialogs.expectInform();
    QCOMPARE(save(edited).end, accepted ? EditSaveEnd::Saved : EditSaveEnd::Failed);
    QCOMPARE(questionRow(*server, twin).text(QStringLiteral("answer")),
        accepted ? QStringLiteral("AB") : QStringLiteral("A"));
}

// A picture stored in an earlier save without the server still reaches it with the correction.
void QuestionSavingTest::correctionSendsEveryPicture()
{
    const QString address = QStringLiteral("127.0.0.1,7001");
    Result<Connection> server = m_home->createServer(address);
    QVERIFY(server.ok());
    const qint64 twin = addQuestionRow(*server, submittedRow(std::nullopt));
    QList<Field> local = submittedRow(QString::number(twin));
    local << Field { QStringLiteral("WJPG"), QByteArray("explanation saved locally") };
    const qint64 id = add(local);
    EditDraft edited = draft(id);
    correctServer(edited, id, address, twin);
    m_dialogs.expectInform();
    QCOMPARE(save(edited).end, EditSaveEnd::Saved);
    const Row row = questionRow(*server, twin);
    QCOMPARE(row.bytes(QStringLiteral("WJPG")), QByteArray("explanation saved locally"));
    QCOMPARE(row.bytes(QStringLiteral("AJPG")), QByteArray("old A picture"));
    QVERIFY(row.isNull(QStringLiteral("BJPG")));
}

QTEST_GUILESS_MAIN(QuestionSavingTest)
#include "tst_question_saving.moc"
