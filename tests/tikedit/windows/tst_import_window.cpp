#include "data/query.h"
#include "data/server_list.h"
#include "data/settings.h"
#include "importing/import_preview.h"
#include "importing/paper_question.h"
#include "required_child.h"
#include "signin/run_variables.h"
#include "sqlite_home_fixture.h"
#include "support/scripted_interaction.h"
#include "windows/import_window.h"

// The Word documents of the reader's tests, for a paper with pictures.
#include "../importing/docx_writer.cpp"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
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

qint64 count(Connection &db, const QString &table = QStringLiteral("timu"))
{
    const Result<QVariant> n
        = selectValue(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    return n ? n->toLongLong() : -1;
}

// The scripted dialogs, and the folder each file dialog opened in.
class StartFolders final : public Interaction
{
public:
    explicit StartFolders(ScriptedInteraction &dialogs)
        : m_dialogs(dialogs)
    { }
    QStringList folders;

    void inform(const QString &text, const QString &title, Icon icon) override
    {
        m_dialogs.inform(text, title, icon);
    }
    bool confirm(const QString &text, const QString &title, Icon icon) override
    {
        return m_dialogs.confirm(text, title, icon);
    }
    bool askYesNo(const QString &text, const QString &title) override
    {
        return m_dialogs.askYesNo(text, title);
    }
    Answer askYesNoCancel(const QString &text, const QString &title, Icon icon) override
    {
        return m_dialogs.askYesNoCancel(text, title, icon);
    }
    void caption(const QString &text) override { m_dialogs.caption(text); }
    void beep() override { m_dialogs.beep(); }
    std::optional<QString> pickFile(FileMode mode, const QString &filter, const QString &title,
        const QString &startPath) override
    {
        folders << startPath;
        return m_dialogs.pickFile(mode, filter, title, startPath);
    }
    std::optional<QColor> pickColour(const QColor &initial) override
    {
        return m_dialogs.pickColour(initial);
    }
    std::optional<QFont> pickFont(const QFont &initial) override
    {
        return m_dialogs.pickFont(initial);
    }
    bool openUrl(const QString &url) override { return m_dialogs.openUrl(url); }
    bool startProgram(const QString &path, const QStringList &arguments) override
    {
        return m_dialogs.startProgram(path, arguments);
    }

private:
    ScriptedInteraction &m_dialogs;
};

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
    void rowsWithABlockingWarningStartUntickedAndAskFirst_data();
    void rowsWithABlockingWarningStartUntickedAndAskFirst();
    void missingBankIsOfferedToBeCreated_data();
    void missingBankIsOfferedToBeCreated();
    void secondPaperResetsTheSourcePaneAndTheBar();
    void picturesShowAsThumbnails();
    void fileDialogOpensInTheHomeFolderThenBesideTheLastPaper();

private:
    ImportWindow &window(const QString &id2 = QStringLiteral("0"), Interaction *dialogs = nullptr)
    {
        ImportStart start;
        start.bank = kBank;
        start.adder = QStringLiteral("李老师");
        start.serverBox = QStringLiteral("主服务器1线 - 甲址");
        start.ticked = QuestionType::Single;
        start.id2 = id2;
        m_window.emplace(m_settings, m_run, start, nullptr, dialogs ? dialogs : &m_dialogs);
        return *m_window;
    }
    QString writePaper(const QString &text, const QString &name = QStringLiteral("试卷.txt"))
    {
        return writeFile(text.toUtf8(), name);
    }
    QString writeFile(const QByteArray &bytes, const QString &name)
    {
        const QString path = m_home->filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(bytes);
        return path;
    }
    void import()
    {
        QTest::mouseClick(requiredChild<QPushButton>(&*m_window, "importButton"), Qt::LeftButton);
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
    Result<Connection> server = m_home->createServer(kServer);
    QVERIFY(server.ok());
    QVERIFY(insertRow(*server, QStringLiteral("alltype"), { { QStringLiteral("mantype"), kBank } })
                .ok());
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
    QCOMPARE(table()->item(1, 0)->checkState(), Qt::Unchecked);
    QVERIFY(table()->item(1, 3)->background() != table()->item(0, 3)->background());
    table()->setCurrentCell(1, 3);
    QCOMPARE(requiredChild<QPlainTextEdit>(&shown, "sourceBox")->toPlainText(),
        QStringLiteral("2．物体的质量是第2种性质吗？\nA．是\tB．不是"));
    QVERIFY(requiredChild<QLabel>(&shown, "summaryLabel")
                ->text()
                .startsWith(QStringLiteral("共 3 道题，1 道有警告（浅黄色），勾选了 2 道")));
}

void ImportWindowTest::correctingACellClearsItsWarning()
{
    ImportWindow &shown = window();
    load(shown, paper(3));
    table()->item(1, 10)->setText(QStringLiteral("a"));
    QCOMPARE(shown.questions()[1].answer, QStringLiteral("A"));
    QCOMPARE(shown.questions()[1].warnings, QStringList());
    QCOMPARE(table()->item(1, 13)->text(), QString());
    // Left unticked only for its missing answer, the corrected question is ticked for import.
    QCOMPARE(table()->item(1, 0)->checkState(), Qt::Checked);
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
    QCOMPARE(table()->item(1, 0)->checkState(), Qt::Unchecked);
    QCOMPARE(table()->item(2, 0)->checkState(), Qt::Unchecked);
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
                .startsWith(QStringLiteral("批量导入到题库【初中物理】：导入 1 道")));
}

void ImportWindowTest::rowsWithABlockingWarningStartUntickedAndAskFirst_data()
{
    QTest::addColumn<Interaction::Answer>("answer");
    QTest::addColumn<int>("imported");
    QTest::newRow("是: all ticked") << Interaction::Answer::Yes << 3;
    QTest::newRow("否: the others") << Interaction::Answer::No << 2;
    QTest::newRow("取消: none") << Interaction::Answer::Cancel << 0;
}

// Question 2 has no answer: it starts unticked, and ticking it again makes the import ask.
void ImportWindowTest::rowsWithABlockingWarningStartUntickedAndAskFirst()
{
    QFETCH(Interaction::Answer, answer);
    QFETCH(int, imported);
    window();
    load(*m_window, paper(3));
    QCOMPARE(table()->item(1, 0)->checkState(), Qt::Unchecked);
    table()->item(1, 0)->setCheckState(Qt::Checked);
    m_dialogs.expectYesNoCancel(answer);
    if (answer != Interaction::Answer::Cancel)
        m_dialogs.expectInform();
    import();
    // After the file dialog of the load.
    const ScriptedInteraction::Dialog &asked = m_dialogs.dialogs().at(1);
    QVERIFY(asked.text.contains(QStringLiteral("勾选的 3 道题里有 1 道有警告：没有答案")));
    QCOMPARE(asked.icon, Interaction::Icon::Warning);

    Result<Connection> server = openServer(m_settings, kServer);
    QVERIFY(server.ok());
    QCOMPARE(count(*server), imported);
    QCOMPARE(table()->item(1, 0)->checkState(),
        answer == Interaction::Answer::Cancel ? Qt::Checked : Qt::Unchecked);
    if (answer == Interaction::Answer::Yes) {
        // Stored with an empty answer, not NULL, on both sides.
        Result<Connection> local = openLocal(m_settings);
        QVERIFY(local.ok());
        for (Connection *side : { &*server, &*local }) {
            const Result<QVariant> nulls = selectValue(
                *side, QStringLiteral("SELECT COUNT(*) FROM timu WHERE answer IS NULL"));
            QVERIFY(nulls.ok());
            QCOMPARE(nulls->toLongLong(), 0);
        }
    }
}

void ImportWindowTest::missingBankIsOfferedToBeCreated_data()
{
    QTest::addColumn<bool>("create");
    QTest::newRow("created") << true;
    QTest::newRow("declined") << false;
}

// Through 创建 itself: its question, its rows on both sides and its message; declined, the
// import refuses and writes nothing.
void ImportWindowTest::missingBankIsOfferedToBeCreated()
{
    QFETCH(bool, create);
    Result<Connection> server = openServer(m_settings, kServer);
    Result<Connection> local = openLocal(m_settings);
    QVERIFY(server.ok() && local.ok());
    QVERIFY(execute(*server, QStringLiteral("DELETE FROM alltype")).ok());
    window();
    load(*m_window, paper(3));
    m_dialogs.expectYesNo(create);
    m_dialogs.expectInform(create ? 2 : 1);
    import();
    QCOMPARE(m_dialogs.dialogs().at(1).title, QStringLiteral("是否建新库"));
    QCOMPARE(count(*server, QStringLiteral("alltype")), create ? 1 : 0);
    QCOMPARE(count(*local, QStringLiteral("alltype")), create ? 1 : 0);
    QCOMPARE(count(*server), create ? 2 : 0);
    QCOMPARE(count(*local), create ? 2 : 0);
    if (create) {
        QCOMPARE(m_dialogs.messages().first(),
            QStringLiteral("【本地库+服务器】题库【初中物理】已创建成功！(已有不会重复创建)"));
        QVERIFY(m_dialogs.lastMessage().startsWith(
            QStringLiteral("批量导入到题库【初中物理】：导入 2 道")));
    } else {
        QVERIFY(m_dialogs.lastMessage().startsWith(
            QStringLiteral("题库【初中物理】还没有创建，没有导入任何题目。")));
    }
}

void ImportWindowTest::secondPaperResetsTheSourcePaneAndTheBar()
{
    window();
    load(*m_window, paper(3));
    m_dialogs.expectInform();
    import();
    const auto *bar = requiredChild<QProgressBar>(&*m_window, "progressBar");
    QCOMPARE(bar->value(), bar->maximum());
    load(*m_window, QStringLiteral("1. 光在真空中的传播速度是多少？\nA. 很快\nB. 很慢\n答案：A\n"));
    QCOMPARE(requiredChild<QPlainTextEdit>(&*m_window, "sourceBox")->toPlainText(),
        QStringLiteral("1. 光在真空中的传播速度是多少？\nA. 很快\nB. 很慢\n答案：A"));
    QCOMPARE(bar->value(), bar->minimum());
}

void ImportWindowTest::picturesShowAsThumbnails()
{
    QImage circuit(120, 80, QImage::Format_RGB32);
    circuit.fill(Qt::darkGreen);
    DocxWriter docx;
    docx.paragraph(QStringLiteral("一、单项选择题"));
    docx.paragraph(QStringLiteral("1．如图{pic}所示，灯泡亮吗？"), { circuit });
    docx.paragraph(QStringLiteral("A．亮\tB．不亮"));
    docx.paragraph(QStringLiteral("答案：A"));
    docx.paragraph(QStringLiteral("2．电流的单位是什么？"));
    docx.paragraph(QStringLiteral("A．安培\tB．伏特"));
    docx.paragraph(QStringLiteral("答案：A"));
    window();
    m_dialogs.expectFile(writeFile(docx.bytes(), QStringLiteral("有图的试卷.docx")));
    QTest::mouseClick(requiredChild<QPushButton>(&*m_window, "fileButton"), Qt::LeftButton);
    QCOMPARE(table()->rowCount(), 2);
    const int pictures = int(PreviewColumn::Pictures);
    QVERIFY(!table()->item(0, pictures)->icon().isNull());
    QVERIFY(table()->item(1, pictures)->icon().isNull());
    // The source pane shows the picture its "[图片]" stands for.
    auto *list = requiredChild<QListWidget>(&*m_window, "pictureList");
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("题目图片"));
    const QImage shown = list->item(0)->icon().pixmap(list->iconSize()).toImage();
    const QColor middle = shown.pixel(shown.width() / 2, shown.height() / 2);
    QVERIFY(qAbs(middle.green() - 128) < 10 && middle.red() < 20);
    table()->setCurrentCell(1, int(PreviewColumn::Question));
    QCOMPARE(list->count(), 0);
    QVERIFY(list->isHidden());
}

void ImportWindowTest::fileDialogOpensInTheHomeFolderThenBesideTheLastPaper()
{
    StartFolders dialogs(m_dialogs);
    window(QStringLiteral("0"), &dialogs);
    const QString path = writePaper(paper(1), QStringLiteral("试卷/第一单元.txt"));
    m_dialogs.expectFile(path);
    m_dialogs.expectFile(std::nullopt);
    auto *button = requiredChild<QPushButton>(&*m_window, "fileButton");
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(
        dialogs.folders, QStringList({ m_settings.homeFolder, QFileInfo(path).absolutePath() }));
}

QTEST_MAIN(ImportWindowTest)
#include "tst_import_window.moc"
