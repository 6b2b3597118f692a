#include "authoring/picture_slots.h"
#include "data/database.h"
#include "edited_rows.h"
#include "editing/edit_type_boxes.h"
#include "editing/question_loading.h"
#include "signin/run_variables.h"
#include "sqlite_home_fixture.h"
#include "support/scripted_interaction.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

const QVariant kNullText = QVariant(QMetaType::fromType<QString>());
const QVariant kNullBytes = QVariant(QMetaType::fromType<QByteArray>());

} // namespace

// Loading the question submitted last into the edit window, against a SQLite local database.
class QuestionLoadingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openingValues();
    void eachStoredType_data();
    void eachStoredType();
    void nullColumnsReadAsEmpty();
    void invalidSidIsReported_data();
    void invalidSidIsReported();
    void missingRowLoadsNothingSilently();
    void databaseFailureIsReported();
    void serverTwinFromTheSidColumn_data();
    void serverTwinFromTheSidColumn();
    void picturesFollowTheirMarkers_data();
    void picturesFollowTheirMarkers();
    void pictureFailuresAreReported();
    void editTypeTickKeepsWhatTheEditWindowKeeps();

private:
    qint64 add(const QList<Field> &fields);

    std::unique_ptr<SqliteHome> m_home;
    Settings m_settings;
    ScriptedInteraction m_dialogs;
};

void QuestionLoadingTest::init()
{
    m_home = std::make_unique<SqliteHome>();
    m_settings = m_home->settings();
    m_dialogs = ScriptedInteraction();
}

void QuestionLoadingTest::cleanup()
{
    QVERIFY(m_dialogs.allAnswered());
    m_home.reset();
}

qint64 QuestionLoadingTest::add(const QList<Field> &fields)
{
    Result<Connection> local = m_home->openLocal();
    if (!local)
        return -1;
    return addQuestionRow(*local, fields);
}

void QuestionLoadingTest::openingValues()
{
    RunVariables run = initialRunVariables(m_settings);
    run.username = QStringLiteral("张三");
    run.adminlist = QStringLiteral("李四|张三");
    const EditOpening opening = editWindowOpening(run, QStringLiteral("7"), QTime(9, 30, 41));
    QCOMPARE(opening.caption, QStringLiteral("编辑题目:sid:7/本地库id:/顺序号id2:（题目序号）"));
    QCOMPARE(opening.databaseIndicator, QStringLiteral("当前数据库：→【本地库】"));
    QCOMPARE(opening.why0save, QStringLiteral("【案例分析题】"));
    QCOMPARE(opening.senum, 41);
    QVERIFY(opening.administrator);
    run.adminlist = QStringLiteral("张三丰");
    QVERIFY(!editWindowOpening(run, QString(), QTime(0, 0)).administrator);
}

void QuestionLoadingTest::eachStoredType_data()
{
    QTest::addColumn<QVariant>("qtype");
    QTest::addColumn<int>("type"); // QuestionType, -1 for none
    QTest::newRow("empty") << QVariant(QString("")) << int(QuestionType::Single);
    QTest::newRow("NULL") << kNullText << int(QuestionType::Single);
    QTest::newRow("单选题") << QVariant(QStringLiteral("单选题")) << int(QuestionType::Single);
    QTest::newRow("多选题") << QVariant(QStringLiteral("多选题")) << int(QuestionType::Multiple);
    QTest::newRow("判断题") << QVariant(QStringLiteral("判断题")) << int(QuestionType::TrueFalse);
    QTest::newRow("填空题") << QVariant(QStringLiteral("填空题")) << int(QuestionType::FillIn);
    QTest::newRow("应用题") << QVariant(QStringLiteral("应用题")) << int(QuestionType::Applied);
    QTest::newRow("unknown") << QVariant(QStringLiteral("问答题")) << -1;
}

void QuestionLoadingTest::eachStoredType()
{
    QFETCH(QVariant, qtype);
    QFETCH(int, type);
    const qint64 id = add(
        { { QStringLiteral("Qtype"), qtype }, { QStringLiteral("QUESTION"), QStringLiteral("题") },
            { QStringLiteral("SA"), QStringLiteral("正") },
            { QStringLiteral("SB"), QStringLiteral("误") } });
    QVERIFY(id > 0);
    const std::optional<LoadedQuestion> question
        = loadQuestion(m_settings, QString::number(id), m_dialogs);
    QVERIFY(question);
    if (type < 0)
        QVERIFY(!question->type);
    else
        QCOMPARE(int(*question->type), type);
    // The stored options, never the 判断题 reaction's "正确" and "错误".
    QCOMPARE(question->boxes.options[0], QStringLiteral("正"));
    QCOMPARE(question->boxes.options[1], QStringLiteral("误"));
}

void QuestionLoadingTest::nullColumnsReadAsEmpty()
{
    const qint64 id = add({ { QStringLiteral("QUESTION"), kNullText },
        { QStringLiteral("SA"), kNullText }, { QStringLiteral("SC"), kNullText },
        { QStringLiteral("SF"), kNullText }, { QStringLiteral("answer"), kNullText },
        { QStringLiteral("why0"), kNullText }, { QStringLiteral("QJPG"), kNullBytes } });
    const std::optional<LoadedQuestion> question
        = loadQuestion(m_settings, QString::number(id), m_dialogs);
    QVERIFY(question);
    QCOMPARE(question->boxes, EditableBoxes());
    for (const QByteArray &picture : question->pictures)
        QVERIFY(picture.isNull());
    QVERIFY(!question->serverTwin);
    QVERIFY(m_dialogs.dialogs().isEmpty());
}

void QuestionLoadingTest::invalidSidIsReported_data()
{
    QTest::addColumn<QString>("sid");
    QTest::addColumn<QString>("message");
    QTest::newRow("none submitted yet") << QString() << QStringLiteral("还没有提交过题目");
    QTest::newRow("not a number") << QStringLiteral("1 OR 1=1") << QStringLiteral("不是数字");
    QTest::newRow("a fraction") << QStringLiteral("2.5") << QStringLiteral("不是数字");
}

void QuestionLoadingTest::invalidSidIsReported()
{
    QFETCH(QString, sid);
    QFETCH(QString, message);
    QVERIFY(add({ { QStringLiteral("QUESTION"), QStringLiteral("不该读到") } }) > 0);
    m_dialogs.expectInform();
    QVERIFY(!loadQuestion(m_settings, sid, m_dialogs));
    QVERIFY2(m_dialogs.lastMessage().contains(message), qPrintable(m_dialogs.lastMessage()));
}

void QuestionLoadingTest::missingRowLoadsNothingSilently()
{
    const qint64 id = add({ { QStringLiteral("QUESTION"), QStringLiteral("删掉的题") } });
    {
        Result<Connection> local = m_home->openLocal();
        QVERIFY(local.ok());
        QVERIFY(execute(*local, QStringLiteral("DELETE FROM timu")).ok());
    }
    QVERIFY(!loadQuestion(m_settings, QString::number(id), m_dialogs));
    QVERIFY(m_dialogs.dialogs().isEmpty());
}

void QuestionLoadingTest::databaseFailureIsReported()
{
    // A file where the database's folder should be.
    QFile blocker(m_home->filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_settings.localTemplate = QStringLiteral("sqlite:{home}/blocker/anguidb.sqlite");
    m_dialogs.expectInform();
    QVERIFY(!loadQuestion(m_settings, QStringLiteral("1"), m_dialogs));
    QVERIFY2(m_dialogs.lastMessage().startsWith(QStringLiteral("【错误】打开【本地库】时出错")),
        qPrintable(m_dialogs.lastMessage()));
}

void QuestionLoadingTest::serverTwinFromTheSidColumn_data()
{
    QTest::addColumn<QVariant>("sid");
    QTest::addColumn<qint64>("twin"); // -1: none
    QTest::newRow("server id") << QVariant(QStringLiteral("42")) << qint64(42);
    QTest::newRow("local-only row") << kNullText << qint64(-1);
    QTest::newRow("empty") << QVariant(QString("")) << qint64(-1);
}

void QuestionLoadingTest::serverTwinFromTheSidColumn()
{
    QFETCH(QVariant, sid);
    QFETCH(qint64, twin);
    const qint64 id = add({ { QStringLiteral("sid"), sid } });
    const std::optional<LoadedQuestion> question
        = loadQuestion(m_settings, QString::number(id), m_dialogs);
    QVERIFY(question);
    QCOMPARE(question->serverTwin.value_or(-1), twin);
}

void QuestionLoadingTest::picturesFollowTheirMarkers_data()
{
    QTest::addColumn<QList<Field>>("fields");
    QTest::addColumn<QStringList>("written"); // capture files written, in order
    const QByteArray picture = jpegBytes(30, 20, Qt::red);
    QTest::newRow("only option F")
        << QList<Field> { { QStringLiteral("SF"), QStringLiteral("如右图18") },
               { QStringLiteral("FJPG"), picture }, { QStringLiteral("AJPG"), picture } }
        << QStringList { QStringLiteral("fjpg.jpg") };
    QTest::newRow("marker with a NULL column")
        << QList<Field> { { QStringLiteral("QUESTION"), QStringLiteral("题目如图2026/3/5") },
               { QStringLiteral("QJPG"), kNullBytes } }
        << QStringList();
    QTest::newRow("explanation needs 备注如图") << QList<Field> {
        { QStringLiteral("why0"), QStringLiteral("如图所示") }, { QStringLiteral("WJPG"), picture }
    } << QStringList();
    QTest::newRow("every marker") << QList<Field> { { QStringLiteral("QUESTION"),
                                                        QStringLiteral("题【题目如图1】") },
        { QStringLiteral("QJPG"), picture },
        { QStringLiteral("why0"), QStringLiteral("备注如图1") },
        { QStringLiteral("WJPG"), picture }, { QStringLiteral("SB"), QStringLiteral("如右图3") },
        { QStringLiteral("BJPG"), picture } }
                                  << QStringList { QStringLiteral("wjpg.jpg"),
                                         QStringLiteral("qjpg.jpg"), QStringLiteral("bjpg.jpg") };
}

void QuestionLoadingTest::picturesFollowTheirMarkers()
{
    QFETCH(QList<Field>, fields);
    QFETCH(QStringList, written);
    const qint64 id = add(fields);
    const std::optional<LoadedQuestion> question
        = loadQuestion(m_settings, QString::number(id), m_dialogs);
    QVERIFY(question);
    const QList<ShownPicture> shown = writeLoadedPictures(m_home->path(), *question, m_dialogs);
    QStringList files;
    for (const ShownPicture &picture : shown) {
        const PictureSlot &slot = kPictureSlots[picture.slot];
        files << QLatin1String(slot.file);
        QCOMPARE(picture.picture.size(), QSize(30, 20));
        QCOMPARE(
            fileBytes(captureFilePath(m_home->path(), slot)), question->pictures[picture.slot]);
    }
    QCOMPARE(files, written);
    QCOMPARE(QDir(m_home->filePath(QStringLiteral("sysimg"))).entryList(QDir::Files).size(),
        written.size());
    QVERIFY(m_dialogs.dialogs().isEmpty());
}

void QuestionLoadingTest::pictureFailuresAreReported()
{
    const QByteArray picture = jpegBytes(8, 8, Qt::blue);
    const qint64 id = add({ { QStringLiteral("SA"), QStringLiteral("如右图1") },
        { QStringLiteral("AJPG"), QByteArray("not a picture") },
        { QStringLiteral("SB"), QStringLiteral("如右图2") }, { QStringLiteral("BJPG"), picture } });
    const std::optional<LoadedQuestion> question
        = loadQuestion(m_settings, QString::number(id), m_dialogs);
    QVERIFY(question);

    // Stored bytes that are no picture still reach their file; the good picture still shows.
    m_dialogs.expectInform();
    QList<ShownPicture> shown = writeLoadedPictures(m_home->path(), *question, m_dialogs);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].slot, 2);
    QVERIFY(m_dialogs.lastMessage().contains(QStringLiteral("AJPG")));
    QCOMPARE(fileBytes(m_home->filePath(QStringLiteral("sysimg/ajpg.jpg"))),
        QByteArray("not a picture"));

    // A file where the folder should be: nothing can be written, and that is said.
    QVERIFY(QDir(m_home->filePath(QStringLiteral("sysimg"))).removeRecursively());
    QFile blocker(m_home->filePath(QStringLiteral("sysimg")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_dialogs.expectInform();
    shown = writeLoadedPictures(m_home->path(), *question, m_dialogs);
    QVERIFY(shown.isEmpty());
    QVERIFY(m_dialogs.lastMessage().contains(QStringLiteral("BJPG")));
}

void QuestionLoadingTest::editTypeTickKeepsWhatTheEditWindowKeeps()
{
    EditableBoxes boxes;
    boxes.timu = QStringLiteral("题");
    boxes.answer = QStringLiteral("AB");
    boxes.options = { QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QString(),
        QString(), QStringLiteral("己") };
    boxes.nandu = QStringLiteral("困难");
    boxes.why0 = QStringLiteral("解析");

    EditTypeTick tick = editTypeTick(QuestionType::Multiple, boxes);
    QVERIFY(tick.message.isEmpty());
    QCOMPARE(tick.boxes.options, boxes.options);
    QCOMPARE(tick.boxes.timu, boxes.timu);
    QCOMPARE(tick.boxes.nandu, QStringLiteral("普通"));

    tick = editTypeTick(QuestionType::TrueFalse, boxes);
    QVERIFY(tick.boxes.timu.isEmpty());
    QCOMPARE(tick.boxes.options[0], QStringLiteral("正确"));
    QCOMPARE(tick.boxes.options[1], QStringLiteral("错误"));
    QVERIFY(tick.boxes.options[2].isEmpty());
    QCOMPARE(tick.boxes.answer, QStringLiteral("AB"));
    QCOMPARE(tick.boxes.why0, QStringLiteral("--"));

    tick = editTypeTick(QuestionType::FillIn, boxes);
    QVERIFY(tick.message.startsWith(QStringLiteral("填空题添加方式")));
    QCOMPARE(tick.boxes.answer, QStringLiteral("AB")); // no "任意"
    QVERIFY(tick.boxes.options[0].isEmpty());
}

QTEST_GUILESS_MAIN(QuestionLoadingTest)
#include "tst_question_loading.moc"
