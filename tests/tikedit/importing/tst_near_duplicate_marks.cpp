#include "data/query.h"
#include "importing/import_preview.h"
#include "importing/near_duplicate_marks.h"
#include "importing/paper_file.h"
#include "importing/paper_reader.h"
#include "signin/run_variables.h"
#include "sqlite_home_fixture.h"

#include <QTest>

namespace {

const QString kAddress = QStringLiteral("127.0.0.1,5001");

qint64 insert(Connection &db, const QString &bank, const QString &timu, const QString &sa,
    const QString &sb, const QString &answer)
{
    const Result<qint64> id = insertRow(db, QStringLiteral("timu"),
        { { QStringLiteral("mantype"), bank }, { QStringLiteral("QUESTION"), timu },
            { QStringLiteral("Qtype"), QStringLiteral("单选题") }, { QStringLiteral("SA"), sa },
            { QStringLiteral("SB"), sb }, { QStringLiteral("answer"), answer },
            { QStringLiteral("id2"), 4 } });
    return id ? *id : 0;
}

QList<PaperQuestion> paper()
{
    return readPaper(textDocument(QStringLiteral("一、单项选择题\n"
                                                 "1．水在标准大气压下的沸点是多少摄氏度？（　　）\n"
                                                 "A．100\tB．90\n"
                                                 "【答案】A\n"
                                                 "2．冰在标准大气压下的熔点是多少摄氏度？（　　）\n"
                                                 "A．0\tB．4\n"
                                                 "【答案】B\n"
                                                 "3．声音在真空中能传播吗？（　　）\n"
                                                 "A．能\tB．不能\n"
                                                 "【答案】B\n")));
}

} // namespace

// The import preview marks re-typed copies (unticked) and answer conflicts, naming the other.
class NearDuplicateMarksTest : public QObject
{
    Q_OBJECT

private slots:
    void marksCopiesAndConflictsOfTheServer();
    void aLocalOnlySessionLooksInTheLocalDatabase();
};

void NearDuplicateMarksTest::marksCopiesAndConflictsOfTheServer()
{
    SqliteHome home;
    Result<Connection> server = home.createServer(kAddress);
    QVERIFY(server);
    QVERIFY(insert(*server, QStringLiteral("物理"),
        QStringLiteral("水在标准大气压下的沸点是多少摄氏度? ( )"), QStringLiteral("90"),
        QStringLiteral("100"), QStringLiteral("B")));
    QVERIFY(insert(*server, QStringLiteral("物理"),
        QStringLiteral("冰在标准大气压下的熔点是多少摄氏度？（ ）"), QStringLiteral("0"),
        QStringLiteral("4"), QStringLiteral("A")));
    const Settings settings = home.settings();
    RunVariables run = initialRunVariables(settings);
    QList<PaperQuestion> questions = paper();
    QCOMPARE(questions.size(), 3);

    QCOMPARE(markNearDuplicates(questions, settings, run, kAddress, nullptr), QString());
    QVERIFY(questions[0].warnings.contains(warning::kNearDuplicate));
    QCOMPARE(questions[0].nearDuplicateOf,
        QStringLiteral("与题库【物理】序号 4 的题“水在标准大气压下的沸点是多少摄氏度? (…”重复"));
    QVERIFY(!tickedByDefault(questions[0]));
    QVERIFY(
        previewCell(questions[0], PreviewColumn::Warnings).contains(questions[0].nearDuplicateOf));

    QVERIFY(questions[1].warnings.contains(warning::kAnswerConflict));
    QVERIFY(questions[1].nearDuplicateOf.contains(QStringLiteral("题目相同而答案不同")));
    QVERIFY(tickedByDefault(questions[1]));

    QVERIFY(questions[2].warnings.isEmpty());
    QVERIFY(questions[2].nearDuplicateOf.isEmpty());

    // A corrected answer is checked again by the next look-up, not kept from the last.
    QVERIFY(setPreviewCell(questions[1], PreviewColumn::Answer, QStringLiteral("A")));
    QVERIFY(!questions[1].warnings.contains(warning::kAnswerConflict));
}

void NearDuplicateMarksTest::aLocalOnlySessionLooksInTheLocalDatabase()
{
    SqliteHome home;
    Result<Connection> local = home.openLocal();
    QVERIFY(local);
    QVERIFY(insert(*local, QStringLiteral("化学"),
        QStringLiteral("水在标准大气压下的沸点是多少摄氏度？（ ）"), QStringLiteral("90"),
        QStringLiteral("100"), QStringLiteral("B")));
    const Settings settings = home.settings();
    RunVariables run = initialRunVariables(settings);
    run.localOnly = true;
    QList<PaperQuestion> questions = paper();
    QCOMPARE(markNearDuplicates(questions, settings, run, kAddress, nullptr), QString());
    QVERIFY(questions[0].warnings.contains(warning::kNearDuplicate));
    QVERIFY(questions[0].nearDuplicateOf.contains(QStringLiteral("题库【化学】")));
}

QTEST_GUILESS_MAIN(NearDuplicateMarksTest)
#include "tst_near_duplicate_marks.moc"
