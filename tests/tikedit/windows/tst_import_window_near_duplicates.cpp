#include "data/query.h"
#include "data/server_list.h"
#include "data/settings.h"
#include "importing/import_preview.h"
#include "required_child.h"
#include "signin/run_variables.h"
#include "sqlite_home_fixture.h"
#include "support/scripted_interaction.h"
#include "windows/import_window.h"

#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <optional>

namespace {

const QString kServer = QStringLiteral("127.0.0.1,25159");
const QString kBank = QStringLiteral("初中物理");

} // namespace

// The import preview marks a re-typed copy of a server question, unticked and named.
class ImportWindowNearDuplicatesTest : public QObject
{
    Q_OBJECT

private slots:
    void copyOfAServerQuestionStartsUntickedAndNamed();
};

void ImportWindowNearDuplicatesTest::copyOfAServerQuestionStartsUntickedAndNamed()
{
    SqliteHome home;
    Settings settings = home.settings();
    settings.websiteUrl = QStringLiteral("http://127.0.0.1:9");
    RunVariables run = initialRunVariables(settings);
    run.servers.setMain(kServer);
    run.username = QStringLiteral("李老师");
    Result<Connection> server = home.createServer(kServer);
    QVERIFY(server);
    QVERIFY(
        insertRow(*server, QStringLiteral("alltype"), { { QStringLiteral("mantype"), kBank } }));
    QVERIFY(insertRow(*server, QStringLiteral("timu"),
        { { QStringLiteral("mantype"), kBank },
            { QStringLiteral("QUESTION"), QStringLiteral("下列物体中，属于导体的是（ ）") },
            { QStringLiteral("Qtype"), QStringLiteral("单选题") },
            { QStringLiteral("SA"), QStringLiteral("塑料尺") },
            { QStringLiteral("SB"), QStringLiteral("铜钥匙") },
            { QStringLiteral("answer"), QStringLiteral("B") }, { QStringLiteral("id2"), 1 } }));

    const QString path = home.filePath(QStringLiteral("试卷.txt"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("一、单项选择题\r\n"
                                  "1．下列物体中,属于导体的是(　　)\r\n"
                                  "A．铜钥匙\tB．塑料尺\r\n"
                                  "【答案】A\r\n"
                                  "2．光在真空中的传播速度约为（　　）\r\n"
                                  "A．3×10^8 m/s\tB．340 m/s\r\n"
                                  "【答案】A\r\n")
                       .toUtf8());
    }
    ScriptedInteraction dialogs;
    ImportStart start;
    start.bank = kBank;
    start.adder = QStringLiteral("李老师");
    start.serverBox = QStringLiteral("主服务器1线 - 甲址");
    start.ticked = QuestionType::Single;
    start.id2 = QStringLiteral("1");
    std::optional<ImportWindow> window;
    window.emplace(settings, run, start, nullptr, &dialogs);
    window->show();
    dialogs.expectFile(path);
    QTest::mouseClick(requiredChild<QPushButton>(&*window, "fileButton"), Qt::LeftButton);

    auto *table = requiredChild<QTableWidget>(&*window, "questionTable");
    QCOMPARE(table->rowCount(), 2);
    const int tick = int(PreviewColumn::Tick);
    const int warnings = int(PreviewColumn::Warnings);
    QCOMPARE(table->item(0, tick)->checkState(), Qt::Unchecked);
    QCOMPARE(table->item(0, warnings)->text(),
        QStringLiteral("与题库【初中物理】序号 1 的题“下列物体中，属于导体的是（ ）”重复"));
    QCOMPARE(table->item(1, tick)->checkState(), Qt::Checked);
    QVERIFY(table->item(1, warnings)->text().isEmpty());
    if (const QString folder = qEnvironmentVariable("QUELVO_SCREENSHOTS"); !folder.isEmpty())
        window->grab().save(folder + QStringLiteral("/tikedit-import-near-duplicate.png"));
    window.reset();
    QVERIFY(dialogs.allAnswered());
}

QTEST_MAIN(ImportWindowNearDuplicatesTest)
#include "tst_import_window_near_duplicates.moc"
