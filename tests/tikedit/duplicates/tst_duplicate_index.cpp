#include "data/query.h"
#include "data/row_batches.h"
#include "duplicates/duplicate_check.h"
#include "duplicates/duplicate_index.h"
#include "duplicates/index_file.h"
#include "duplicates/index_upkeep.h"
#include "sqlite_home_fixture.h"

#include <QFile>
#include <QTest>

namespace {

const QString kServer = QStringLiteral("127.0.0.1,1433");

const QString kStem = QStringLiteral("水在标准大气压下的沸点是多少摄氏度？（ ）");
const QStringList kOptions { QStringLiteral("90"), QStringLiteral("100"), QStringLiteral("110"),
    QStringLiteral("120") };

QuestionText question(const QString &timu, const QString &answer = QStringLiteral("B"),
    const QStringList &options = kOptions)
{
    QuestionText text;
    text.type = QuestionType::Single;
    text.timu = timu;
    for (int i = 0; i < options.size(); ++i)
        text.options[i] = options[i];
    text.answer = answer;
    return text;
}

// A timu row as the submit writes it; returns its id (0 on failure).
qint64 insertQuestion(Connection &db, const QString &bank, const QuestionText &text,
    const QVariant &sid = QVariant(QMetaType::fromType<QString>()))
{
    QList<Field> fields { { QStringLiteral("mantype"), bank },
        { QStringLiteral("QUESTION"), text.timu },
        { QStringLiteral("Qtype"), QStringLiteral("单选题") },
        { QStringLiteral("answer"), text.answer }, { QStringLiteral("id2"), 1 } };
    static const char *const columns[] = { "SA", "SB", "SC", "SD", "SE", "SF" };
    for (int i = 0; i < 6; ++i)
        fields << Field { QLatin1String(columns[i]),
            QString(text.options[i].isNull() ? QStringLiteral("") : text.options[i]) };
    if (!sid.isNull())
        fields << Field { QStringLiteral("sid"), sid };
    const Result<qint64> id = insertRow(db, QStringLiteral("timu"), fields);
    return id ? *id : 0;
}

IndexedQuestion indexed(
    const QString &origin, qint64 id, const QString &bank, const QuestionText &text)
{
    return IndexedQuestion { origin, id, 0, bank, 1, text };
}

QList<qint64> ids(const QList<DuplicateMatch> &matches)
{
    QList<qint64> list;
    for (const DuplicateMatch &match : matches)
        list << match.id;
    return list;
}

} // namespace

class DuplicateIndexTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void findsCopiesAmongEveryBankOfTheLocalDatabase();
    void writesEditsAndDeletionsReachTheIndex();
    void serverCacheReadsOnlyRowsAboveTheHighestIdSeen();
    void localRowsDeletedBehindTheIndexAreDropped();
    void aLocalTwinIsNamedOnceThroughItsServerRow();
    void aServerRowDeletedByAnotherIsNotNamed();
    void anUnreadableIndexFileIsMadeAgain();

private:
    std::unique_ptr<SqliteHome> m_home;
    std::optional<Connection> m_local;
};

void DuplicateIndexTest::init()
{
    m_home = std::make_unique<SqliteHome>();
    QVERIFY(m_home->isValid());
    Result<Connection> local = m_home->openLocal();
    QVERIFY2(local, qPrintable(local ? QString() : local.error().message));
    m_local.emplace(std::move(local).value());
}

void DuplicateIndexTest::cleanup()
{
    m_local.reset();
    m_home.reset();
}

void DuplicateIndexTest::findsCopiesAmongEveryBankOfTheLocalDatabase()
{
    const qint64 boiling = insertQuestion(*m_local, QStringLiteral("物理"), question(kStem));
    const qint64 other = insertQuestion(*m_local, QStringLiteral("化学"),
        question(QStringLiteral("下列物质中属于纯净物的是（ ）"), QStringLiteral("C"),
            { QStringLiteral("空气"), QStringLiteral("石灰水"), QStringLiteral("液氧") }));
    const qint64 freezing = insertQuestion(*m_local, QStringLiteral("化学"),
        question(QStringLiteral("水在标准大气压下的凝固点是多少摄氏度？（ ）"), QStringLiteral("A"),
            { QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("110"),
                QStringLiteral("120") }));
    QVERIFY(boiling && other && freezing);

    const QString file = duplicateIndexFile(m_home->settings());
    QCOMPARE(file, m_home->filePath(QStringLiteral("anguidb.duplicates.sqlite")));
    const QList<QuestionText> probes {
        question(QStringLiteral("3．水在标准大气压下的沸点是多少摄氏度?(  )"), QStringLiteral("C"),
            { QStringLiteral("120"), QStringLiteral("110"), QStringLiteral("100"),
                QStringLiteral("90") }),
        question(kStem, QStringLiteral("C")),
        question(QStringLiteral("一个三角形的内角和是多少度？"), QStringLiteral("A"),
            { QStringLiteral("180"), QStringLiteral("360") }),
    };
    DuplicateSources sources;
    sources.local = &*m_local;
    const Result<QList<QList<DuplicateMatch>>> found = findDuplicates(file, sources, probes);
    QVERIFY2(found, qPrintable(found ? QString() : found.error().message));
    QCOMPARE(found->size(), 3);

    const QList<DuplicateMatch> &copy = found->at(0);
    QVERIFY(!copy.isEmpty());
    QCOMPARE(copy.first().id, boiling);
    QCOMPARE(copy.first().mantype, QStringLiteral("物理"));
    QCOMPARE(copy.first().kind, MatchKind::Duplicate);
    QCOMPARE(copy.first().score, 1.0);
    QCOMPARE(copy.first().question, kStem);
    // The freezing point differs in a word and a number: at most similar, and after the copy.
    for (const DuplicateMatch &match : copy.mid(1))
        QCOMPARE(match.kind, MatchKind::Similar);

    QCOMPARE(found->at(1).first().kind, MatchKind::AnswerConflict);
    QCOMPARE(found->at(1).first().id, boiling);
    QVERIFY(found->at(2).isEmpty());
    QVERIFY(QFile::exists(file));
}

void DuplicateIndexTest::writesEditsAndDeletionsReachTheIndex()
{
    const Settings settings = m_home->settings();
    const QString file = duplicateIndexFile(settings);
    // A change before the first check leaves no file: the check makes it whole.
    indexWrittenQuestions(
        settings, { indexed(kLocalOrigin, 1, QStringLiteral("物理"), question(kStem)) });
    QVERIFY(!QFile::exists(file));
    DuplicateSources sources;
    sources.local = &*m_local;
    QVERIFY(findDuplicates(file, sources, {}));

    // The ids of the copies found (similar questions left aside).
    const auto lookUp = [&](const QuestionText &text) {
        Result<DuplicateIndex> index = DuplicateIndex::open(file);
        if (!index)
            return QList<qint64> { -1 };
        const Result<QList<DuplicateMatch>> matches
            = index->lookup(text, { kLocalOrigin, kServer });
        if (!matches)
            return QList<qint64> { -1 };
        QList<qint64> same;
        for (const DuplicateMatch &match : *matches) {
            if (match.kind != MatchKind::Similar)
                same << match.id;
        }
        return same;
    };

    // Submitted: the server row and its local twin, both origins.
    const qint64 local
        = insertQuestion(*m_local, QStringLiteral("物理"), question(kStem), QStringLiteral("41"));
    indexWrittenQuestions(settings,
        { indexed(kServer, 41, QStringLiteral("物理"), question(kStem)),
            IndexedQuestion {
                kLocalOrigin, local, 41, QStringLiteral("物理"), 1, question(kStem) } });
    QCOMPARE(lookUp(question(kStem)), QList<qint64> { 41 });

    // Edited locally: the old text is gone, the new one is found under its old bank and number.
    const QString edited = QStringLiteral("水在标准大气压下的沸点是多少华氏度？（ ）");
    indexEditedQuestion(settings, kLocalOrigin, local, question(edited));
    QCOMPARE(lookUp(question(edited)), QList<qint64> { local });
    {
        Result<DuplicateIndex> index = DuplicateIndex::open(file);
        QVERIFY(index);
        const DuplicateMatch match = index->lookup(question(edited), { kLocalOrigin })->first();
        QCOMPARE(match.mantype, QStringLiteral("物理"));
        QCOMPARE(match.id2, 1);
        QCOMPARE(match.answer, QStringLiteral("B"));
    }
    QCOMPARE(lookUp(question(kStem)), QList<qint64> { 41 });

    // Imported into another bank, then that bank deleted on the server.
    const QuestionText imported = question(QStringLiteral("声音在空气中的传播速度约为多少米每秒？"),
        QStringLiteral("A"), { QStringLiteral("340"), QStringLiteral("3×10^8") });
    indexWrittenQuestions(settings,
        { indexed(kServer, 42, QStringLiteral("声学"), imported),
            indexed(kServer, 43, QStringLiteral("声学"), question(kStem, QStringLiteral("A"))) });
    QCOMPARE(lookUp(imported), QList<qint64> { 42 });
    indexDeletedBank(settings, kServer, QStringLiteral("声学"));
    QVERIFY(lookUp(imported).isEmpty());
    QCOMPARE(lookUp(question(kStem)), QList<qint64> { 41 });

    // Deleted.
    indexDeletedQuestions(settings, kLocalOrigin, { local });
    QVERIFY(lookUp(question(edited)).isEmpty());
    indexDeletedQuestions(settings, kServer, { 41 });
    QVERIFY(lookUp(question(kStem)).isEmpty());
}

void DuplicateIndexTest::serverCacheReadsOnlyRowsAboveTheHighestIdSeen()
{
    Result<Connection> server = m_home->createServer(kServer);
    QVERIFY(server);
    QList<QVariantList> rows;
    for (int i = 0; i < kRefreshPage + 3; ++i)
        rows << QVariantList { QStringLiteral("物理"),
            QStringLiteral("一个物体的质量是%1千克，它受到的重力是多少牛？").arg(i + 1),
            QStringLiteral("单选题"), QStringLiteral("A"), QStringLiteral("甲"),
            QStringLiteral("乙"), i + 1 };
    QVERIFY(insertRowBatches(*server, QStringLiteral("timu"),
        { QStringLiteral("mantype"), QStringLiteral("QUESTION"), QStringLiteral("Qtype"),
            QStringLiteral("answer"), QStringLiteral("SA"), QStringLiteral("SB"),
            QStringLiteral("id2") },
        rows));

    Result<DuplicateIndex> index
        = DuplicateIndex::open(m_home->filePath(QStringLiteral("index.sqlite")));
    QVERIFY(index);
    const Result<int> first = index->refresh(*server, kServer);
    QVERIFY2(first, qPrintable(first ? QString() : first.error().message));
    QCOMPARE(*first, kRefreshPage + 3);
    const Result<int> again = index->refresh(*server, kServer);
    QVERIFY(again);
    QCOMPARE(*again, 0);

    // A row changed below the highest id is not read again; new rows are.
    QVERIFY(execute(*server, QStringLiteral("UPDATE timu SET QUESTION = ? WHERE id = 1"),
        { QStringLiteral("改过的题目") }));
    const QuestionText added = question(QStringLiteral("声音在空气中的传播速度约为多少米每秒？"),
        QStringLiteral("A"), { QStringLiteral("340"), QStringLiteral("3×10^8") });
    const qint64 newId = insertQuestion(*server, QStringLiteral("声学"), added);
    QVERIFY(newId);
    const Result<int> later = index->refresh(*server, kServer);
    QVERIFY(later);
    QCOMPARE(*later, 1);
    const Result<qint64> held = index->count(kServer);
    QVERIFY(held);
    QCOMPARE(*held, qint64(kRefreshPage + 4));

    const Result<QList<DuplicateMatch>> found = index->lookup(added, { kServer });
    QVERIFY(found);
    QCOMPARE(ids(*found), QList<qint64> { newId });
    QCOMPARE(found->first().mantype, QStringLiteral("声学"));
    // The local origin holds none of the server's rows.
    const Result<QList<DuplicateMatch>> locally = index->lookup(added, { kLocalOrigin });
    QVERIFY(locally);
    QVERIFY(locally->isEmpty());
}

void DuplicateIndexTest::localRowsDeletedBehindTheIndexAreDropped()
{
    const qint64 id = insertQuestion(*m_local, QStringLiteral("物理"), question(kStem));
    Result<DuplicateIndex> index = DuplicateIndex::open(duplicateIndexFile(m_home->settings()));
    QVERIFY(index);
    QVERIFY(index->refresh(*m_local, kLocalOrigin));
    QCOMPARE(ids(*index->lookup(question(kStem), { kLocalOrigin })), QList<qint64> { id });

    QVERIFY(execute(*m_local, QStringLiteral("DELETE FROM timu")));
    const qint64 replacement = insertQuestion(*m_local, QStringLiteral("物理"),
        question(QStringLiteral("声音在空气中的传播速度约为多少米每秒？"), QStringLiteral("A"),
            { QStringLiteral("340"), QStringLiteral("3×10^8") }));
    QVERIFY(replacement > id);
    QVERIFY(index->refresh(*m_local, kLocalOrigin));
    QVERIFY(index->lookup(question(kStem), { kLocalOrigin })->isEmpty());
    QCOMPARE(*index->count(kLocalOrigin), 1);
}

void DuplicateIndexTest::aLocalTwinIsNamedOnceThroughItsServerRow()
{
    Result<Connection> server = m_home->createServer(kServer);
    QVERIFY(server);
    const qint64 serverId = insertQuestion(*server, QStringLiteral("物理"), question(kStem));
    insertQuestion(*m_local, QStringLiteral("物理"), question(kStem), QString::number(serverId));
    const qint64 localOnly = insertQuestion(*m_local, QStringLiteral("物理"), question(kStem));
    DuplicateSources sources { &*m_local, &*server, kServer };
    const Result<QList<QList<DuplicateMatch>>> found
        = findDuplicates(duplicateIndexFile(m_home->settings()), sources, { question(kStem) });
    QVERIFY(found);
    const QList<DuplicateMatch> &matches = found->first();
    QCOMPARE(matches.size(), 2);
    QCOMPARE(matches[0].origin, kServer);
    QCOMPARE(matches[0].id, serverId);
    QVERIFY(matches[1].origin.isEmpty());
    QCOMPARE(matches[1].id, localOnly);
}

void DuplicateIndexTest::aServerRowDeletedByAnotherIsNotNamed()
{
    Result<Connection> server = m_home->createServer(kServer);
    QVERIFY(server);
    const qint64 first = insertQuestion(*server, QStringLiteral("物理"), question(kStem));
    const qint64 second = insertQuestion(*server, QStringLiteral("化学"), question(kStem));
    const QString file = duplicateIndexFile(m_home->settings());
    DuplicateSources sources { &*m_local, &*server, kServer };
    QCOMPARE(ids(findDuplicates(file, sources, { question(kStem) })->first()),
        (QList<qint64> { first, second }));

    QVERIFY(execute(*server, QStringLiteral("DELETE FROM timu WHERE id = ?"), { first }));
    QCOMPARE(
        ids(findDuplicates(file, sources, { question(kStem) })->first()), QList<qint64> { second });
    Result<DuplicateIndex> index = DuplicateIndex::open(file);
    QVERIFY(index);
    QCOMPARE(*index->count(kServer), 1);
}

void DuplicateIndexTest::anUnreadableIndexFileIsMadeAgain()
{
    const QString file = duplicateIndexFile(m_home->settings());
    {
        QFile garbage(file);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, 'x'));
    }
    const qint64 id = insertQuestion(*m_local, QStringLiteral("物理"), question(kStem));
    DuplicateSources sources;
    sources.local = &*m_local;
    const Result<QList<QList<DuplicateMatch>>> found
        = findDuplicates(file, sources, { question(kStem) });
    QVERIFY2(found, qPrintable(found ? QString() : found.error().message));
    QCOMPARE(ids(found->first()), QList<qint64> { id });
}

QTEST_GUILESS_MAIN(DuplicateIndexTest)
#include "tst_duplicate_index.moc"
