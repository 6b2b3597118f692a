#include "data/query.h"
#include "data/server_list.h"
#include "data/settings.h"
#include "importing/paper_question.h"
#include "required_child.h"
#include "signin/run_variables.h"
#include "sqlite_home_fixture.h"
#include "support/scripted_interaction.h"
#include "windows/import_window.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

const QString kServer = QStringLiteral("127.0.0.1,25159");
const QString kBank = QStringLiteral("初中物理");

// A paper of count single-choice questions, question 2 without an answer.
QString paper(int count)
{
    QString text = QStringLiteral("一、单项选择题\r\n");
    for (int i = 1; i <= count; ++i) {
        text += QStringLiteral("%1．物体的质量是第%1种性质吗？\r\nA．是\tB．不是\r\n").arg(i);
        if (i != 2)
            text += QStringLiteral("答案：B\r\n");
    }
    return text;
}

qint64 count(Connection &db)
{
    const Result<QVariant> n = selectValue(db, QStringLiteral("SELECT COUNT(*) FROM timu"));
    return n ? n->toLongLong() : -1;
}

} // namespace

class ImportWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readsAFileIntoTheTableWithWarnings();
    void correctingACellClearsItsWarning();
    void importsTheTickedQuestionsAndReports();
    void cancelStopsBetweenBatches();
    void failureBeforeTheFirstBatchLeavesTheBarIdle();
    void unreadableFileIsReported();
    void savesTheReport();

private:
    ImportWindow &window(const QString &id2 = QStringLiteral("0"))
    {
        ImportStart start;
        start.bank = kBank;
        start.adder = QStringLiteral("李老师");
        start.serverBox = QStringLiteral("主服务器1线 - 甲址");
        start.ticked = QuestionType::Single;
        start.id2 = id2;
        m_window.emplace(m_settings, m_run, start, nullptr, &m_dialogs);
        return *m_window;
    }
    QString writePaper(const QString &text)
    {
        const QString path = m_home->filePath(QStringLiteral("试卷.txt"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(text.toUtf8());
        return path;
    }
    void load(ImportWindow &shown, const QString &text)
    {
        m_dialogs.expectFile(writePaper(text));
        QTest::mouseClick(requiredChild<QPushButton>(&shown, "fileButton"), Qt::LeftButton);
    }
    QTableWidget *table() { return requiredChild<QTableWidget>(&*m_window, "questionTable"); }

    std::optional<SqliteHome> m_home;
    Settings m_settings;
    RunVariables m_run;
    ScriptedInteraction m_dialogs;
    std::optional<ImportWindow> m_window;
};

void ImportWindowTest::init()
{
    m_home.emplace();
    m_settings = m_home->settings();
    m_settings.websiteUrl = QStringLiteral("http://127.0.0.1:9");
    m_run = initialRunVariables(m_settings);
    m_run.servers.setMain(kServer);
    m_run.username = QStringLiteral("李老师");
    QVERIFY(m_home->createServer(kServer).ok());
    m_dialogs = ScriptedInteraction {};
}

void ImportWindowTest::cleanup()
{
    m_window.reset();
    QVERIFY(m_dialogs.allAnswered());
}

void ImportWindowTest::readsAFileIntoTheTableWithWarnings()
{
    ImportWindow &shown = window();
    QCOMPARE(shown.windowTitle(), QStringLiteral("批量导入"));
    QCOMPARE(requiredChild<QLabel>(&shown, "bankLabel")->text(),
        QStringLiteral("导入到题库：【初中物理】"));
    load(shown, paper(3));
    QCOMPARE(table()->rowCount(), 3);
    QCOMPARE(table()->item(0, 3)->text(), QStringLiteral("物体的质量是第1种性质吗？"));
    QCOMPARE(table()->item(0, 5)->text(), QStringLiteral("不是"));
    QCOMPARE(table()->item(0, 10)->text(), QStringLiteral("B"));
    QCOMPARE(table()->item(1, 13)->text(), QStringLiteral("没有答案"));
    QCOMPARE(table()->item(0, 0)->checkState(), Qt::Checked);
    QVERIFY(table()->item(1, 3)->background() != table()->item(0, 3)->background());
    table()->setCurrentCell(1, 3);
    QCOMPARE(requiredChild<QPlainTextEdit>(&shown, "sourceBox")->toPlainText(),
        QStringLiteral("2．物体的质量是第2种性质吗？\nA．是\tB．不是"));
    QVERIFY(requiredChild<QLabel>(&shown, "summaryLabel")
                ->text()
                .startsWith(QStringLiteral("共 3 道题，1 道有警告")));
}

void ImportWindowTest::correctingACellClearsItsWarning()
{
    ImportWindow &shown = window();
    load(shown, paper(3));
    table()->item(1, 10)->setText(QStringLiteral("a"));
    QCOMPARE(shown.questions()[1].answer, QStringLiteral("A"));
    QCOMPARE(shown.questions()[1].warnings, QStringList());
    QCOMPARE(table()->item(1, 13)->text(), QString());
    QVERIFY(requiredChild<QLabel>(&shown, "summaryLabel")
                ->text()
                .startsWith(QStringLiteral("共 3 道题，0 道有警告（浅黄色），勾选了 3 道")));
    // A wrong answer is refused with a message and the cell shows the answer as it was.
    m_dialogs.expectInform();
    table()->item(1, 10)->setText(QStringLiteral("北京"));
    QCOMPARE(shown.questions()[1].answer, QStringLiteral("A"));
    QCOMPARE(table()->item(1, 10)->text(), QStringLiteral("A"));
    // Making question 3 the same as question 1 marks it a duplicate.
    table()->item(2, 3)->setText(QStringLiteral("物体的质量是第1种性质吗？"));
    QCOMPARE(shown.questions()[2].warnings, QStringList { warning::kDuplicate });
}

void ImportWindowTest::importsTheTickedQuestionsAndReports()
{
    ImportWindow &shown = window(QStringLiteral("5"));
    load(shown, paper(4));
    table()->item(1, 0)->setCheckState(Qt::Unchecked);
    m_dialogs.expectInform();
    QTest::mouseClick(requiredChild<QPushButton>(&shown, "importButton"), Qt::LeftButton);
    QCOMPARE(m_dialogs.lastMessage(),
        QStringLiteral(
            "批量导入到题库【初中物理】：导入 3 道，跳过 1 道，失败 0 道，未导入 0 道。"));
    Result<Connection> server = openServer(m_settings, kServer);
    Result<Connection> local = openLocal(m_settings);
    QVERIFY(server.ok() && local.ok());
    QCOMPARE(count(*server), 3);
    QCOMPARE(count(*local), 3);
    QCOMPARE(shown.lastNumbers().value(QStringLiteral("单选题")), 8);
    QCOMPARE(table()->item(3, 0)->checkState(), Qt::Unchecked);
    QVERIFY(table()->item(3, 13)->text().startsWith(QStringLiteral("已导入，序号 8")));
    QVERIFY(requiredChild<QPlainTextEdit>(&shown, "reportBox")
                ->toPlainText()
                .contains(QStringLiteral("跳过：没有勾选")));

    // Read again: the imported questions are now on the server and start unticked.
    load(shown, paper(4));
    QCOMPARE(table()->item(0, 0)->checkState(), Qt::Unchecked);
    QVERIFY(shown.questions()[0].warnings.contains(warning::kOnServer));
    QCOMPARE(table()->item(1, 0)->checkState(), Qt::Checked);
}

void ImportWindowTest::cancelStopsBetweenBatches()
{
    ImportWindow &shown = window();
    load(shown, paper(120));
    // 取消 is clicked while the first batch is written; the import stops before the second.
    QTimer::singleShot(0, &shown, [&] {
        QTest::mouseClick(requiredChild<QPushButton>(&shown, "cancelButton"), Qt::LeftButton);
    });
    m_dialogs.expectInform();
    QTest::mouseClick(requiredChild<QPushButton>(&shown, "importButton"), Qt::LeftButton);
    QVERIFY(m_dialogs.lastMessage().contains(QStringLiteral("导入 50 道")));
    QVERIFY(requiredChild<QPlainTextEdit>(&shown, "reportBox")
                ->toPlainText()
                .contains(QStringLiteral("取消")));
    Result<Connection> local = openLocal(m_settings);
    QVERIFY(local.ok());
    QCOMPARE(count(*local), 50);
    QVERIFY(requiredChild<QPushButton>(&shown, "importButton")->isEnabled());
    QVERIFY(!requiredChild<QPushButton>(&shown, "cancelButton")->isEnabled());
}

void ImportWindowTest::failureBeforeTheFirstBatchLeavesTheBarIdle()
{
    // No server file at this address: the import fails before it counts anything.
    m_run.servers.setMain(QStringLiteral("127.0.0.1,1"));
    ImportWindow &shown = window();
    load(shown, paper(2));
    m_dialogs.expectInform();
    QTest::mouseClick(requiredChild<QPushButton>(&shown, "importButton"), Qt::LeftButton);
    const auto *bar = requiredChild<QProgressBar>(&shown, "progressBar");
    QVERIFY(bar->maximum() > 0);
    QVERIFY(requiredChild<QPushButton>(&shown, "importButton")->isEnabled());
}

void ImportWindowTest::unreadableFileIsReported()
{
    ImportWindow &shown = window();
    const QString path = m_home->filePath(QStringLiteral("坏.docx"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("PK\x03\x04 broken");
    file.close();
    m_dialogs.expectFile(path);
    m_dialogs.expectInform();
    QTest::mouseClick(requiredChild<QPushButton>(&shown, "fileButton"), Qt::LeftButton);
    QVERIFY(m_dialogs.lastMessage().contains(QStringLiteral("不是可以读取的 Word 文档")));
    QCOMPARE(table()->rowCount(), 0);
}

void ImportWindowTest::savesTheReport()
{
    ImportWindow &shown = window();
    load(shown, paper(2));
    m_dialogs.expectInform();
    QTest::mouseClick(requiredChild<QPushButton>(&shown, "importButton"), Qt::LeftButton);
    const QString path = m_home->filePath(QStringLiteral("报告.txt"));
    m_dialogs.expectFile(path);
    QTest::mouseClick(requiredChild<QPushButton>(&shown, "saveReportButton"), Qt::LeftButton);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(QString::fromUtf8(bytes.mid(3))
                .startsWith(QStringLiteral("批量导入到题库【初中物理】：导入 2 道")));
}

QTEST_MAIN(ImportWindowTest)
#include "tst_import_window.moc"
