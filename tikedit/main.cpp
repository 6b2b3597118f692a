#include "authoring/parse_command.h"
#include "cli/command_line_info.h"
#include "data/home_folder.h"
#include "data/settings.h"
#include "exporting/export_command.h"
#include "files/file_size_signal.h"
#include "importing/check_duplicates_command.h"
#include "importing/import_command.h"
#include "signin/run_variables.h"
#include "widgets/chinese_translation.h"
#include "widgets/first_paint_probe.h"
#include "windows/form1.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTextStream>

namespace {

// `tikedit parse …` works on text only, so it runs without a display.
int runParse(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.erase(arguments.begin(), arguments.begin() + 2);
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = runParseCommand(arguments, in, out, err);
    out.flush();
    err.flush();
    return status;
}

// `tikedit import --dry-run …`, `tikedit export …`, `tikedit import-batches …` and `tikedit
// check-duplicates …` read a paper or a database and print lines or write a file; no display
// either.
int runCommand(
    int argc, char *argv[], int (*command)(const QStringList &, QTextStream &, QTextStream &))
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.erase(arguments.begin(), arguments.begin() + 2);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return command(arguments, out, err);
}

const ProgramUsage kUsage { QStringLiteral("tikedit"),
    QStringLiteral(
        "用法：tikedit [--home 文件夹]\n"
        "      tikedit parse …             拆分粘贴的题目（tikedit parse --help）\n"
        "      tikedit import --dry-run …  列出试卷里的题目（tikedit import --help）\n"
        "      tikedit export …            把题库导出成 Word、Moodle XML 或 GIFT 文件\n"
        "                                  （tikedit export --help）\n"
        "      tikedit import-batches …    列出能撤销的导入批次（tikedit import-batches --help）\n"
        "      tikedit check-duplicates …  在本地库里查重复题、相似题和答案矛盾的题\n"
        "                                  （tikedit check-duplicates --help）\n"
        "Quelvo 题库编辑工具。\n\n"
        "  --home 文件夹    程序文件夹（config.txt、tikedit.ini、本地库、sysimg）\n") };

} // namespace

int main(int argc, char *argv[])
{
    ignoreFileSizeSignal();
    if (const auto status = answerCommandLineInfo(argc, argv, kUsage))
        return *status;
    if (argc >= 2 && qstrcmp(argv[1], "parse") == 0)
        return runParse(argc, argv);
    if (argc >= 2 && qstrcmp(argv[1], "import") == 0)
        return runCommand(argc, argv, runImportCommand);
    if (argc >= 2 && qstrcmp(argv[1], "export") == 0)
        return runCommand(argc, argv, runExportCommand);
    if (argc >= 2 && qstrcmp(argv[1], "import-batches") == 0)
        return runCommand(argc, argv, runImportBatchesCommand);
    if (argc >= 2 && qstrcmp(argv[1], "check-duplicates") == 0)
        return runCommand(argc, argv, runCheckDuplicatesCommand);

    const bool probe = qEnvironmentVariableIsSet("QUELVO_TIKEDIT_FIRST_PAINT");
    QApplication app(argc, argv);
    auto *firstPaint = probe ? new FirstPaintProbe(&app) : nullptr;
    installChineseTranslation(app);
    // The name titles the message boxes. No display name: the platform would append it to
    // every window caption, and the captions are the windows' own texts.
    QApplication::setApplicationName(QStringLiteral("Tikedit"));
    QGuiApplication::setDesktopFileName(QStringLiteral("cn.quelvo.tikedit"));

    const auto home = prepareHomeFolder(homeFolderSources(QApplication::arguments()));
    if (!home) {
        QMessageBox::critical(nullptr, QStringLiteral("Tikedit"),
            QStringLiteral("【错误】无法使用程序文件夹：") + home.error().message
                + QStringLiteral("。请用 --home 指定一个可写的文件夹。"));
        return 1;
    }
    const Settings settings = loadSettings(*home);
    RunVariables run;
    Form1 login(settings, run);
    QObject::connect(&login, &Form1::endProgram, &app, &QApplication::quit, Qt::QueuedConnection);
    if (firstPaint)
        login.installEventFilter(firstPaint);
    login.show();
    return app.exec();
}
