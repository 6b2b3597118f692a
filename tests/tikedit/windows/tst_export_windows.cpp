#include "authoring/question_rows.h"
#include "data/query.h"
#include "data/settings.h"
#include "importing/docx_reader.h"
#include "importing/import_batches.h"
#include "importing/paper_reader.h"
#include "required_child.h"
#include "sqlite_home_fixture.h"
#include "support/scripted_interaction.h"
#include "test_files.h"
#include "windows/export_window.h"
#include "windows/import_batches_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

const QString kServer = QStringLiteral("127.0.0.1,25159");
const QString kBank = QStringLiteral("初中物理");

StoredQuestion question(int n)
{
    StoredQuestion q;
    q.mantype = kBank;
    q.question = QStringLiteral("第%1题：物体有质量吗？（  ）").arg(n);
    q.answer = QStringLiteral("A");
    q.qtype = QStringLiteral("单选题");
    q.nandu = QStringLiteral("普通");
    q.why0 = QStringLiteral("--");
    q.options = { QStringLiteral("有"), QStringLiteral("没有"), {}, {}, {}, {} };
    q.adder = QStringLiteral("演示编辑");
    return q;
}

int count(Connection &db)
{
    const Result<QVariant> n = selectValue(db, QStringLiteral("SELECT COUNT(*) FROM timu"));
    return n ? n->toInt() : -1;
}

} // namespace

class ExportWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { QVERIFY2(m_dialogs.allAnswered(), "a dialog expected was not shown"); }
    void exportsTheBankToWord();
    void anEmptyBankNameIsRefused();
    void takesABatchBackOnItsOwnServer();

private:
    std::unique_ptr<SqliteHome> m_home;
    ScriptedInteraction m_dialogs;
};

void ExportWindowsTest::init()
{
    m_dialogs = ScriptedInteraction();
    m_home = std::make_unique<SqliteHome>();
    Result<Connection> local = m_home->openLocal();
    QVERIFY(local);
    for (int i = 1; i <= 3; ++i)
        QVERIFY(insertLocalQuestion(*local, question(i), std::nullopt));
}

void ExportWindowsTest::exportsTheBankToWord()
{
    const Settings settings = m_home->settings();
    ExportWindow window(
        settings, { kBank, kServer, QStringLiteral("主服务器1线 - 甲址") }, &m_dialogs);
    window.show();
    auto *file = requiredChild<QLineEdit>(&window, "fileBox");
    QCOMPARE(file->text(), m_home->filePath(QStringLiteral("初中物理.docx")));
    // Another format follows in the file's suffix.
    requiredChild<QComboBox>(&window, "formatBox")->setCurrentIndex(2);
    QCOMPARE(QFileInfo(file->text()).suffix(), QStringLiteral("xml"));
    requiredChild<QComboBox>(&window, "formatBox")->setCurrentIndex(0);

    m_dialogs.expectInform();
    requiredChild<QPushButton>(&window, "exportButton")->click();
    QVERIFY2(m_dialogs.lastMessage().contains(QStringLiteral("3道题")),
        qPrintable(m_dialogs.lastMessage()));
    QCOMPARE(requiredChild<QProgressBar>(&window, "progressBar")->value(),
        requiredChild<QProgressBar>(&window, "progressBar")->maximum());
    const Result<PaperDocument> document = readDocx(fileBytes(file->text()));
    QVERIFY(document);
    QCOMPARE(readPaper(*document).size(), 3);
    QCOMPARE(requiredChild<QComboBox>(&window, "sourceBox")->count(), 2);
}

void ExportWindowsTest::anEmptyBankNameIsRefused()
{
    const Settings settings = m_home->settings();
    ExportWindow window(settings, { QString(), QString(), QString() }, &m_dialogs);
    requiredChild<QComboBox>(&window, "bankBox")->setCurrentText(QString());
    // A local-only session offers no server.
    QCOMPARE(requiredChild<QComboBox>(&window, "sourceBox")->count(), 1);
    m_dialogs.expectInform();
    requiredChild<QPushButton>(&window, "exportButton")->click();
    QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("请先选择要导出的题库。"));
}

void ExportWindowsTest::takesABatchBackOnItsOwnServer()
{
    Result<Connection> local = m_home->openLocal();
    Result<Connection> server = m_home->createServer(kServer);
    QVERIFY(local && server);
    QList<std::pair<qint64, std::optional<qint64>>> pairs;
    for (int i = 10; i < 14; ++i) {
        const Result<std::optional<qint64>> serverId = insertUnlessDuplicate(*server, question(i));
        QVERIFY(serverId && *serverId);
        const Result<qint64> localId = insertLocalQuestion(*local, question(i), **serverId);
        QVERIFY(localId);
        pairs.append({ *localId, **serverId });
    }
    ImportBatch batch { 0, QDateTime::currentDateTime(), kBank, QStringLiteral("演示编辑"),
        QStringLiteral("期中卷.docx"), kServer, 0 };
    QVERIFY(recordImportBatch(*local, batch, pairs));

    const Settings settings = m_home->settings();
    ImportBatchesWindow window(settings, &m_dialogs);
    window.show();
    auto *table = requiredChild<QTableWidget>(&window, "batchTable");
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("期中卷.docx"));
    QCOMPARE(table->item(0, 5)->text(), QStringLiteral("4"));

    m_dialogs.expectYesNo(true);
    m_dialogs.expectInform();
    requiredChild<QPushButton>(&window, "undoButton")->click();
    QVERIFY2(m_dialogs.dialogs().first().text.startsWith(
                 QStringLiteral("将删除：【服务器】4道、【本地库】4道；0道导入后被改过，保留")),
        qPrintable(m_dialogs.dialogs().first().text));
    QCOMPARE(m_dialogs.lastMessage(),
        QStringLiteral("已撤销这批导入：【服务器】删除4道、【本地库】删除4道。"));
    QCOMPARE(count(*server), 0);
    QCOMPARE(count(*local), 3);
    QCOMPARE(table->rowCount(), 0);
}

QTEST_MAIN(ExportWindowsTest)
#include "tst_export_windows.moc"
