#include "importing/import_command.h"

#include "cli/command_failure.h"
#include "data/question_type.h"
#include "importing/paper_file.h"
#include "importing/paper_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace {

const char16_t kUsage[] = uR"(用法：tikedit import --dry-run [--type 题型] 文件
读出试卷（.docx 或文本文件：UTF-8、GBK、UTF-16）里的题目，每道题输出一行 JSON（键 type、timu、
SA…SF、answer、why0、pictures、lines、warnings、notes），不写任何数据库。

  --dry-run        只识别并列出题目（必须给出；导入题库请用“批量导入”窗口）
  --type 题型      没有大题标题的题目的题型：单选题、多选题、判断题、填空题或应用题；
                   不给出时按每道题的选项和答案判断
  -h, --help       显示本说明
)";

struct Arguments
{
    bool dryRun = false;
    bool help = false;
    std::optional<QString> type;
    QStringList files;
};

std::optional<QString> parseArguments(const QStringList &words, Arguments &arguments)
{
    bool optionsEnded = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        if (optionsEnded || !word.startsWith(u'-')) {
            arguments.files << word;
        } else if (word == u"--") {
            optionsEnded = true;
        } else if (word == u"--dry-run") {
            arguments.dryRun = true;
        } else if (word == u"-h" || word == u"--help") {
            arguments.help = true;
        } else if (word.startsWith(u"--type=")) {
            arguments.type = word.mid(7);
        } else if (word == u"--type") {
            if (i + 1 >= words.size())
                return QStringLiteral("选项【--type】后缺少题型。");
            arguments.type = words[++i];
        } else {
            return QStringLiteral("未知的选项【%1】。").arg(word);
        }
    }
    return std::nullopt;
}

QJsonObject questionJson(const PaperQuestion &question)
{
    static const char *const optionKeys[] = { "SA", "SB", "SC", "SD", "SE", "SF" };
    QJsonObject object;
    object.insert(u"type", questionTypeText(question.type));
    object.insert(u"timu", question.timu);
    for (int i = 0; i < 6; ++i)
        object.insert(QLatin1String(optionKeys[i]), question.options[i]);
    object.insert(u"answer", question.answer);
    object.insert(u"why0", question.why0);
    object.insert(u"pictures", question.pictureCount);
    object.insert(u"lines", QJsonArray { question.firstLine, question.lastLine });
    object.insert(u"warnings", QJsonArray::fromStringList(question.warnings));
    object.insert(u"notes", QJsonArray::fromStringList(question.notes));
    return object;
}

} // namespace

int runImportCommand(const QStringList &words, QTextStream &out, QTextStream &err)
{
    Arguments arguments;
    if (const std::optional<QString> wrong = parseArguments(words, arguments))
        return failCommand(err, *wrong + u'\n' + QString::fromUtf16(kUsage));
    if (arguments.help) {
        out << QString::fromUtf16(kUsage);
        out.flush();
        return 0;
    }
    if (!arguments.dryRun)
        return failCommand(err,
            QStringLiteral(
                "命令行只能用 --dry-run 列出题目；写入题库请在“添加题目”窗口点“批量导入”。\n")
                + QString::fromUtf16(kUsage));
    if (arguments.files.size() != 1)
        return failCommand(err,
            QStringLiteral("要给出一个试卷文件，却给出了 %1 个。").arg(arguments.files.size()));

    ReadOptions options;
    if (arguments.type) {
        const std::optional<QuestionType> type = questionTypeFromText(*arguments.type);
        if (!type || *type == QuestionType::None)
            return failCommand(err,
                QStringLiteral("未知的题型【%1】；可用：单选题、多选题、判断题、填空题、应用题。")
                    .arg(*arguments.type));
        options.type = *type;
    }

    const Result<PaperDocument> document = loadPaperDocument(arguments.files.first());
    if (!document)
        return failCommand(err, document.error().message);
    for (const PaperQuestion &question : readPaper(*document, options))
        out << QString::fromUtf8(
            QJsonDocument(questionJson(question)).toJson(QJsonDocument::Compact))
            << '\n';
    out.flush();
    return 0;
}
