#include "parse_command.h"

#include "authoring/bounded_read.h"
#include "cli/command_failure.h"
#include "data/home_folder.h"
#include "data/result.h"
#include "data/settings.h"
#include "data/text_codec.h"
#include "pasted_question_parser.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <optional>

namespace {

// A pasted question is a few kilobytes; a boxes file as much. Anything past this is no paste
// (a device, a runaway pipe) and would only exhaust memory.
constexpr qint64 kMaxInputBytes = 16LL * 1024 * 1024;

constexpr std::array<QStringView, 6> kOptionKeys = { u"SA", u"SB", u"SC", u"SD", u"SE", u"SF" };

Error failure(const QString &message)
{
    return { kErrorUnknown, message };
}

Result<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return failure(QStringLiteral("文件【%1】不存在，请检查路径。").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("无法读取文件【%1】：%2").arg(path, file.errorString()));
    return readAtMost(file, kMaxInputBytes, QStringLiteral("文件【%1】").arg(path));
}

// The code page of text files on this installation: the setting config.txt is read with.
QString ansiCodePage()
{
    const QStringList arguments
        = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    return loadSettings(chooseHomeFolder(homeFolderSources(arguments))).ansiCodePage;
}

// UTF-16 comes in pairs of bytes: an odd count means a cut-off file, whose last byte the
// decoder would turn into a replacement character without a word.
bool isOddUtf16(const QByteArray &bytes, const std::optional<QString> &encoding)
{
    const bool marked = !encoding && (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        && !bytes.startsWith(QByteArray("\xFF\xFE\x00\x00", 4));
    const bool named = encoding && encoding->toUpper().remove(u'-').startsWith(u"UTF16");
    return (marked || named) && bytes.size() % 2 != 0;
}

// The text of a file or of standard input (named by source) by the rules of decodeTextFile.
Result<QString> decodeInput(
    const QString &source, const QByteArray &bytes, const std::optional<QString> &encoding)
{
    if (isOddUtf16(bytes, encoding))
        return failure(QStringLiteral("%1 是 UTF-16 编码，字节数却是奇数（最后一个字节不成对），"
                                      "文件可能不完整。请重新保存或复制后再试。")
                           .arg(source));
    const DecodedText decoded = decodeTextFile(
        bytes, encoding ? QString() : ansiCodePage(), encoding.value_or(QString()));
    if (decoded.ok)
        return decoded.text;
    if (encoding)
        return failure(
            QStringLiteral("%1 不是 %2 编码的文字，无法读取。请检查 --encoding 给出的编码。")
                .arg(source, *encoding));
    return failure(QStringLiteral("%1 既不是 UTF-8，也不是 %2 编码的文字，无法读取。"
                                  "请用 --encoding 指定它的编码（例如 --encoding UTF-16LE）。")
                       .arg(source, decoded.encoding));
}

Result<QuestionBoxes> boxesFromJson(const QString &path, const QByteArray &bytes)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return failure(QStringLiteral("文件【%1】不是有效的 JSON（第 %2 个字节处：%3）。")
                           .arg(path)
                           .arg(parseError.offset)
                           .arg(parseError.errorString()));
    if (!document.isObject())
        return failure(
            QStringLiteral("文件【%1】应是一个 JSON 对象，键为 timu、answer、SA…SF。").arg(path));

    QuestionBoxes boxes;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        QString *box = nullptr;
        if (it.key() == u"timu")
            box = &boxes.timu;
        else if (it.key() == u"answer")
            box = &boxes.answer;
        for (int i = 0; i < 6 && !box; ++i) {
            if (it.key() == kOptionKeys[i])
                box = &boxes.options[i];
        }
        if (!box)
            return failure(
                QStringLiteral("文件【%1】含有未知的键【%2】；可用的键：timu、answer、SA…SF。")
                    .arg(path, it.key()));
        if (!it.value().isString())
            return failure(
                QStringLiteral("文件【%1】中键【%2】的值必须是文本。").arg(path, it.key()));
        *box = normalizeLineBreaks(it.value().toString());
    }
    return boxes;
}

QByteArray boxesToJson(const QuestionBoxes &boxes)
{
    QJsonObject object;
    object.insert(u"timu", boxes.timu);
    object.insert(u"answer", boxes.answer);
    for (int i = 0; i < 6; ++i)
        object.insert(kOptionKeys[i], boxes.options[i]);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

const char16_t kUsage[]
    = uR"(用法：tikedit parse [--type 题型] [--edit-window] [--boxes 文件] [文件]
把粘贴的题目文字拆分为题目、选项和答案，结果以一个 JSON 对象输出（键 timu、answer、SA…SF）。

  --type 题型      勾选的题型：单选题、多选题、判断题、填空题或应用题；不给出时不勾选任何题型
  --edit-window    按编辑题目窗口的规则拆分
  --boxes 文件     从此 JSON 对象文件取各框原有的文字；不给出时各框为空
  --encoding 编码  输入文字的编码（UTF-8、UTF-16LE、GBK 等）；不给出时有字节顺序标记的按标记，
                   是有效 UTF-8 的按 UTF-8，其余按 ANSI 代码页（默认 GBK）
  -h, --help       显示本说明
  文件             粘贴的文字；不给出或为 - 时从标准输入读取
)";

struct Arguments
{
    std::optional<QString> type;
    bool editWindow = false;
    std::optional<QString> boxesFile;
    std::optional<QString> encoding;
    QStringList files;
    bool help = false;
};

// Options take their value as the next word or after "=" (--type=单选题); "--" ends the options.
Result<Arguments> parseArguments(const QStringList &words)
{
    Arguments arguments;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        if (optionsEnded || !word.startsWith(u'-') || word == u"-") {
            arguments.files.append(word);
            continue;
        }
        if (word == u"--") {
            optionsEnded = true;
            continue;
        }
        const qsizetype equals = word.indexOf(u'=');
        const QString name = equals < 0 ? word : word.left(equals);
        if (name == u"-h" || name == u"--help" || name == u"--edit-window") {
            if (equals >= 0)
                return failure(QStringLiteral("选项【%1】不带值。").arg(name));
            (name == u"--edit-window" ? arguments.editWindow : arguments.help) = true;
            continue;
        }
        if (name != u"--type" && name != u"--boxes" && name != u"--encoding")
            return failure(QStringLiteral("未知的选项【%1】。").arg(word));
        QString value;
        if (equals >= 0) {
            value = word.mid(equals + 1);
        } else if (i + 1 < words.size()) {
            value = words[++i];
        } else {
            return failure(QStringLiteral("选项【%1】后缺少它的值。").arg(name));
        }
        (name == u"--type"           ? arguments.type
                : name == u"--boxes" ? arguments.boxesFile
                                     : arguments.encoding)
            = value;
    }
    return arguments;
}

} // namespace

int runParseCommand(
    const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err)
{
    const auto parsed = parseArguments(arguments);
    if (!parsed)
        return failCommand(err, parsed.error().message + u'\n' + QString::fromUtf16(kUsage));
    const Arguments &given = *parsed;
    if (given.help) {
        out << QString::fromUtf16(kUsage);
        out.flush();
        return 0;
    }

    PasteInput input;
    input.window = given.editWindow ? PasteWindow::EditQuestion : PasteWindow::AddQuestion;
    if (given.type) {
        const auto type = questionTypeFromText(*given.type);
        if (!type || *type == QuestionType::None)
            return failCommand(err,
                QStringLiteral("未知的题型【%1】；可用：单选题、多选题、判断题、填空题、应用题。")
                    .arg(*given.type));
        input.ticked = *type;
    }

    if (given.encoding && !isKnownEncoding(*given.encoding))
        return failCommand(err,
            QStringLiteral("未知的编码【%1】；可用如 UTF-8、UTF-16LE、UTF-16BE、GBK、GB18030。")
                .arg(*given.encoding));

    if (given.files.size() > 1)
        return failCommand(
            err, QStringLiteral("只能给出一个文件，却给出了 %1 个。").arg(given.files.size()));

    if (given.boxesFile) {
        const auto bytes = readFile(*given.boxesFile);
        if (!bytes)
            return failCommand(err, bytes.error().message);
        const auto text = decodeInput(
            QStringLiteral("文件【%1】").arg(*given.boxesFile), *bytes, given.encoding);
        if (!text)
            return failCommand(err, text.error().message);
        const auto boxes = boxesFromJson(*given.boxesFile, text->toUtf8());
        if (!boxes)
            return failCommand(err, boxes.error().message);
        input.boxes = *boxes;
    }

    // "-" names standard input, as for most command-line tools.
    if (given.files.isEmpty() || given.files.first() == u"-") {
        // The bytes themselves, so that the same rules as for a file decide their encoding.
        const QString shown = QStringLiteral("标准输入");
        const Result<QByteArray> bytes = in.device()
            ? readAtMost(*in.device(), kMaxInputBytes, shown)
            : Result<QByteArray>(in.readAll().toUtf8());
        if (!bytes)
            return failCommand(err, bytes.error().message);
        const auto text = decodeInput(shown, *bytes, given.encoding);
        if (!text)
            return failCommand(err, text.error().message);
        input.pasted = *text;
    } else {
        const auto bytes = readFile(given.files.first());
        if (!bytes)
            return failCommand(err, bytes.error().message);
        const auto text = decodeInput(
            QStringLiteral("文件【%1】").arg(given.files.first()), *bytes, given.encoding);
        if (!text)
            return failCommand(err, text.error().message);
        input.pasted = *text;
    }
    input.pasted = normalizeLineBreaks(input.pasted);

    out << QString::fromUtf8(boxesToJson(parsePastedQuestion(input))) << '\n';
    out.flush();
    return 0;
}
