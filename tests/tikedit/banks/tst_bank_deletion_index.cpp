#include "banks/bank_deletion.h"
#include "duplicates/duplicate_check.h"
#include "duplicates/index_file.h"
#include "maintenance_databases.h"
#include "support/scripted_interaction.h"

#include <QTest>

namespace {

QuestionText question(const QString &timu)
{
    QuestionText text;
    text.type = QuestionType::Single;
    text.timu = timu;
    text.options = { QStringLiteral("对"), QStringLiteral("错"), {}, {}, {}, {} };
    text.answer = QStringLiteral("A");
    return text;
}

bool insert(Connection &db, const QString &bank, const QuestionText &text)
{
    return insertRow(db, QStringLiteral("timu"),
        { { QStringLiteral("mantype"), bank }, { QStringLiteral("QUESTION"), text.timu },
            { QStringLiteral("Qtype"), QStringLiteral("单选题") },
            { QStringLiteral("SA"), text.options[0] }, { QStringLiteral("SB"), text.options[1] },
            { QStringLiteral("answer"), text.answer } })
        .ok();
}

} // namespace

// Deleting a bank's questions takes them out of the near-duplicate index of both databases.
class BankDeletionIndexTest : public QObject
{
    Q_OBJECT

private slots:
    void deletedQuestionsLeaveTheIndex();

private:
    MaintenanceDatabases m_db;
    ScriptedInteraction m_dialogs;
};

void BankDeletionIndexTest::deletedQuestionsLeaveTheIndex()
{
    m_db.reset();
    const QuestionText gone = question(QStringLiteral("光在真空中的传播速度约为三十万千米每秒"));
    const QuestionText kept = question(QStringLiteral("声音在真空中不能传播，需要介质才能传播"));
    for (Connection *db : { &m_db.local(), &m_db.server() }) {
        QVERIFY(insert(*db, QStringLiteral("A_"), gone));
        QVERIFY(insert(*db, QStringLiteral("AB"), kept));
    }
    const QString file = duplicateIndexFile(m_db.settings);
    const DuplicateSources sources { &m_db.local(), &m_db.server(), m_db.address };
    const Result<QList<QList<DuplicateMatch>>> before
        = findDuplicates(file, sources, { gone, kept });
    QVERIFY(before);
    QCOMPARE(before->at(0).size(), 2);

    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    QCOMPARE(
        deleteQuestionsOnly(m_db.addWindow(QStringLiteral("A_")), m_dialogs), MaintenanceEnd::Done);

    // Looked up without reading the databases again: the deletion itself reached the index.
    Result<DuplicateIndex> index = DuplicateIndex::open(file);
    QVERIFY(index);
    for (const QString &origin : { kLocalOrigin, m_db.address }) {
        QVERIFY(index->lookup(gone, { origin })->isEmpty());
        QCOMPARE(index->lookup(kept, { origin })->size(), 1);
    }
}

QTEST_GUILESS_MAIN(BankDeletionIndexTest)
#include "tst_bank_deletion_index.moc"
