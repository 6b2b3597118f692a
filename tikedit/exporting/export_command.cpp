#include "exporting/export_command.h"

#include "cli/command_failure.h"
#include "data/database.h"
#include "exporting/bank_export.h"
#include "importing/import_batches.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace {

// A server statement has this long before the export gives up on the link.
constexpr int kStatementSeconds = 60;

const char16_t kExportUsage[]
    = uR"(用法：tikedit export (--local 本地库文件 | --server 连接模板 服务器地址)
                      --bank 题库 --format 格式 --output 文件
把一个题库导出成文件。格式：
  docx         Word 校对稿，答案和解析在每道题下
  docx-key     Word 试卷，答案和解析在卷末
  moodle-xml   Moodle XML（图片在文件里）
  gift         GIFT（只含没有图片的题）
连接模板同 tikedit.ini 的 server_template，例如
  "odbc:DRIVER={FreeTDS};SERVER={host},{port};UID={uid};PWD={pwd};DATABASE=ag2"；
{uid} 和 {pwd} 取自环境变量 QUELVO_SERVER_UID、QUELVO_SERVER_PWD。
  -h, --help   显示本说明
)";

const char16_t kBatchesUsage[] = uR"(用法：tikedit import-batches --local 本地库文件
列出本地库记下的、还能撤销的导入批次，每批一行 JSON（键 id、time、bank、user、file、server、questions）。
  -h, --help   显示本说明
)";

struct Arguments
{
    bool help = false;
    QString local;
    QString serverTemplate;
    QString serverAddress;
    QString bank;
    QString format;
    QString output;
};

std::optional<QString> parse(const QStringList &words, Arguments &arguments)
{
    const auto value = [&words](qsizetype &i, QString &into) -> std::optional<QString> {
        if (i + 1 >= words.size())
            return QStringLiteral("选项【%1】后缺少值。").arg(words[i]);
        into = words[++i];
        return std::nullopt;
    };
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        std::optional<QString> problem;
        if (word == u"-h" || word == u"--help") {
            arguments.help = true;
        } else if (word == u"--local") {
            problem = value(i, arguments.local);
        } else if (word == u"--server") {
            problem = value(i, arguments.serverTemplate);
            if (!problem)
                problem = value(i, arguments.serverAddress);
        } else if (word == u"--bank") {
            problem = value(i, arguments.bank);
        } else if (word == u"--format") {
            problem = value(i, arguments.format);
        } else if (word == u"--output") {
            problem = value(i, arguments.output);
        } else {
            problem = QStringLiteral("未知的参数【%1】。").arg(word);
        }
        if (problem)
            return problem;
    }
    return std::nullopt;
}

// The database the arguments name: a local SQLite file that must exist, or a server.
Result<Connection> openNamed(const Arguments &arguments)
{
    if (!arguments.local.isEmpty()) {
        if (!QFileInfo(arguments.local).isFile())
            return Error { kErrorCannotConnect,
                QStringLiteral("本地库文件【%1】不存在。").arg(arguments.local) };
        return Connection::open(QStringLiteral("sqlite:") + arguments.local);
    }
    const QString filled = fillTemplate(arguments.serverTemplate,
        { QString(), arguments.serverAddress, qEnvironmentVariable("QUELVO_SERVER_UID"),
            qEnvironmentVariable("QUELVO_SERVER_PWD") });
    OpenOptions options;
    options.statementTimeoutSeconds = kStatementSeconds;
    return Connection::open(filled, options);
}

} // namespace

int runExportCommand(const QStringList &words, QTextStream &out, QTextStream &err)
{
    Arguments arguments;
    if (const std::optional<QString> problem = parse(words, arguments))
        return failCommand(err, *problem + QStringLiteral("\n") + QString::fromUtf16(kExportUsage));
    if (arguments.help) {
        out << QString::fromUtf16(kExportUsage);
        return 0;
    }
    if (arguments.local.isEmpty() == arguments.serverTemplate.isEmpty())
        return failCommand(err, QStringLiteral("要给出 --local 或 --server 中的一个。"));
    if (arguments.bank.isEmpty() || arguments.output.isEmpty() || arguments.format.isEmpty())
        return failCommand(err, QStringLiteral("要给出 --bank、--format 和 --output。"));
    const std::optional<ExportFormat> format = exportFormatNamed(arguments.format);
    if (!format)
        return failCommand(err,
            QStringLiteral("未知的格式【%1】；可用：docx、docx-key、moodle-xml、gift。")
                .arg(arguments.format));

    Result<Connection> db = openNamed(arguments);
    if (!db)
        return failCommand(err, QStringLiteral("无法连接数据库：%1").arg(db.error().message));
    const Result<ExportOutcome> outcome
        = exportQuestions(*db, arguments.bank, {}, *format, arguments.output);
    if (!outcome)
        return failCommand(err, QStringLiteral("导出失败：%1").arg(outcome.error().message));
    out << exportOutcomeText(*outcome, arguments.bank, arguments.output) << Qt::endl;
    return 0;
}

int runImportBatchesCommand(const QStringList &words, QTextStream &out, QTextStream &err)
{
    Arguments arguments;
    if (const std::optional<QString> problem = parse(words, arguments))
        return failCommand(
            err, *problem + QStringLiteral("\n") + QString::fromUtf16(kBatchesUsage));
    if (arguments.help) {
        out << QString::fromUtf16(kBatchesUsage);
        return 0;
    }
    if (arguments.local.isEmpty() || !arguments.serverTemplate.isEmpty()
        || !arguments.bank.isEmpty() || !arguments.format.isEmpty() || !arguments.output.isEmpty())
        return failCommand(err,
            QStringLiteral("只要给出 --local 本地库文件。\n") + QString::fromUtf16(kBatchesUsage));
    Result<Connection> local = openNamed(arguments);
    if (!local)
        return failCommand(err, QStringLiteral("无法打开本地库：%1").arg(local.error().message));
    const Result<QList<ImportBatch>> batches = importBatches(*local);
    if (!batches)
        return failCommand(
            err, QStringLiteral("无法读出导入批次：%1").arg(batches.error().message));
    for (const ImportBatch &batch : *batches) {
        const QJsonObject object { { QStringLiteral("id"), batch.id },
            { QStringLiteral("time"), batch.time.toString(Qt::ISODate) },
            { QStringLiteral("bank"), batch.bank }, { QStringLiteral("user"), batch.user },
            { QStringLiteral("file"), batch.file }, { QStringLiteral("server"), batch.server },
            { QStringLiteral("questions"), batch.questions } };
        out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) << '\n';
    }
    out.flush();
    return 0;
}
