#include "data/database.h"
#include "edited_rows.h"
#include "editing/edit_window_variables.h"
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

private:
    EditDraft draft(qint64 id);
    EditSaveOutcome save(EditDraft &draft);
    Row stored(qint64 id);
    qint64 add(const QList<Field> &fields = submittedRow());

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
    QVERIFY(m_dialogs.lastMessage().startsWith(QStringLiteral("【错误】打开【本地库】出错")));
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
    edited.serverTwin = twin;
    edited.serverAddress = m_pg.address();
    m_dialogs.expectInform();
    QCOMPARE(save(edited).end, EditSaveEnd::Saved);
    QCOMPARE(
        questionRow(*server, twin).text(QStringLiteral("QUESTION")), QStringLiteral("原来的题"));

    // Ticked: the same corrected columns reach the twin, in one statement; the rest stays.
    edited = draft(id);
    edited.boxes.answer = QStringLiteral("B");
    edited.pictures[1] = { true, picture };
    edited.alsoServer = true;
    edited.serverTwin = twin;
    edited.serverAddress = m_pg.address();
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
    edited.alsoServer = true;
    edited.serverTwin = twin;
    edited.serverAddress = m_pg.address();
    m_dialogs.expectInform();
    QCOMPARE(save(edited).end, EditSaveEnd::Saved);
    QVERIFY(m_dialogs.lastMessage().contains(QStringLiteral("【服务器】上的没有改动")));
    QCOMPARE(stored(id).count(), 0);
    QVERIFY(questionRow(*server, twin).count() > 0);
}

void QuestionSavingTest::serverTwinMissing()
{
    QUELVO_REQUIRE_POSTGRES(m_pg);
    m_settings = m_pg.settings(m_home->path());
    const qint64 id = add(submittedRow(QStringLiteral("999999")));
    EditDraft edited = draft(id);
    edited.alsoServer = true;
    edited.serverTwin = 999999;
    edited.serverAddress = m_pg.address();
    m_dialogs.expectInform();
    const EditSaveOutcome outcome = save(edited);
    QCOMPARE(outcome.end, EditSaveEnd::ServerFailed);
    QVERIFY(outcome.saveDisabled);
    QVERIFY(m_dialogs.lastMessage().contains(
        QStringLiteral("已保存到【本地库】，但【服务器】没有改动")));
    QVERIFY(m_dialogs.lastMessage().contains(QStringLiteral("999999")));
    QVERIFY(m_dialogs.captions().isEmpty());
    QCOMPARE(stored(id).text(QStringLiteral("answer")), QStringLiteral("AB"));
    QCOMPARE(m_variables.timubak, edited.boxes.timu);

    // An unreachable server: the local row is still saved and the failure named.
    edited = draft(id);
    edited.alsoServer = true;
    edited.serverTwin = 999999;
    edited.serverAddress = QStringLiteral("127.0.0.1,1");
    m_dialogs.expectInform();
    QCOMPARE(save(edited).end, EditSaveEnd::ServerFailed);
    QVERIFY(m_dialogs.lastMessage().contains(QStringLiteral("连接【服务器】出错")));
}

QTEST_GUILESS_MAIN(QuestionSavingTest)
#include "tst_question_saving.moc"
