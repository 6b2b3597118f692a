#include "duplicates/duplicate_check.h"
#include "duplicates/index_file.h"
#include "edited_rows.h"
#include "editing/edit_window_variables.h"
#include "editing/question_saving.h"
#include "sqlite_home_fixture.h"
#include "support/scripted_interaction.h"

#include <QTest>

namespace {

QuestionText question(const QString &timu)
{
    QuestionText text;
    text.type = QuestionType::Single;
    text.timu = timu;
    text.options = { QStringLiteral("90"), QStringLiteral("100"), {}, {}, {}, {} };
    text.answer = QStringLiteral("B");
    return text;
}

QList<qint64> found(DuplicateIndex &index, const QuestionText &text)
{
    QList<qint64> ids;
    const Result<QList<DuplicateMatch>> matches = index.lookup(text, { kLocalOrigin });
    for (const DuplicateMatch &match : matches ? *matches : QList<DuplicateMatch>()) {
        if (match.kind != MatchKind::Similar)
            ids << match.id;
    }
    return ids;
}

} // namespace

// 保存编辑 keeps the near-duplicate index current: an edited text is found under its bank and
// number, a deleted question no more.
class EditIndexTest : public QObject
{
    Q_OBJECT

private slots:
    void editAndDeletionReachTheIndex();
};

void EditIndexTest::editAndDeletionReachTheIndex()
{
    SqliteHome home;
    const Settings settings = home.settings();
    const QuestionText before = question(QStringLiteral("水在标准大气压下的沸点是多少摄氏度？"));
    const QuestionText after = question(QStringLiteral("酒精在标准大气压下的沸点约为多少摄氏度？"));
    qint64 id = 0;
    {
        Result<Connection> local = home.openLocal();
        QVERIFY(local);
        id = addQuestionRow(*local,
            { { QStringLiteral("mantype"), QStringLiteral("物理") },
                { QStringLiteral("QUESTION"), before.timu },
                { QStringLiteral("Qtype"), QStringLiteral("单选题") },
                { QStringLiteral("SA"), before.options[0] },
                { QStringLiteral("SB"), before.options[1] },
                { QStringLiteral("answer"), before.answer }, { QStringLiteral("id2"), 9 } });
        QVERIFY(id > 0);
        QVERIFY(findDuplicates(duplicateIndexFile(settings), { &*local, nullptr, {} }, {}));
    }

    EditDraft draft;
    draft.sid = QString::number(id);
    draft.bank = QStringLiteral("物理");
    draft.type = QuestionType::Single;
    draft.boxes.timu = after.timu;
    draft.boxes.answer = after.answer;
    draft.boxes.options = after.options;
    draft.boxes.nandu = QStringLiteral("普通");
    draft.boxes.why0 = QStringLiteral("--");
    EditWindowVariables variables;
    ScriptedInteraction dialogs;
    dialogs.expectInform();
    QCOMPARE(
        saveEditedQuestion(draft, variables, { settings, {} }, dialogs).end, EditSaveEnd::Saved);
    {
        Result<DuplicateIndex> index = DuplicateIndex::open(duplicateIndexFile(settings));
        QVERIFY(index);
        QVERIFY(found(*index, before).isEmpty());
        QCOMPARE(found(*index, after), QList<qint64> { id });
        QCOMPARE(index->lookup(after, { kLocalOrigin })->first().id2, 9);
    }

    draft.deleteQuestion = true;
    dialogs.expectInform();
    QCOMPARE(
        saveEditedQuestion(draft, variables, { settings, {} }, dialogs).end, EditSaveEnd::Saved);
    Result<DuplicateIndex> index = DuplicateIndex::open(duplicateIndexFile(settings));
    QVERIFY(index);
    QVERIFY(found(*index, after).isEmpty());
    QVERIFY(dialogs.allAnswered());
}

QTEST_GUILESS_MAIN(EditIndexTest)
#include "tst_edit_index.moc"
