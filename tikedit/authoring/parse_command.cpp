#include "parse_command.h"

#include "pasted_question_parser.h"

#include <QCommandLineParser>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <optional>

namespace {

constexpr int kUsageError = 2;

constexpr std::array<QStringView, 6> kOptionKeys = { u"SA", u"SB", u"SC", u"SD", u"SE", u"SF" };

struct CommandError
{
    QString message;
};

template <typename T> struct Result
{
    std::optional<T> value;
    CommandError error;
};

Result<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return { std::nullopt, { QStringLiteral("文件【%1】不存在，请检查路径。").arg(path) } };
    if (!file.open(QIODevice::ReadOnly))
        return { std::nullopt,
            { QStringLiteral("无法读取文件【%1】：%2").arg(path, file.errorString()) } };
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return { std::nullopt,
            { QStringLiteral("无法读取文件【%1】：%2").arg(path, file.errorString()) } };
    return { std::move(bytes), {} };
}

QString decodeUtf8(const QByteArray &bytes)
{
    // The decoder drops a leading byte-order mark, which Windows editors like to write.
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder.decode(bytes);
}

Result<QuestionBoxes> boxesFromJson(const QString &path, const QByteArray &bytes)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return { std::nullopt,
            { QStringLiteral("文件【%1】不是有效的 JSON（第 %2 个字节处：%3）。")
                    .arg(path)
                    .arg(parseError.offset)
                    .arg(parseError.errorString()) } };
    if (!document.isObject())
        return {
            std::nullopt,
            { QStringLiteral("文件【%1】应是一个 JSON 对象，键为 timu、answer、SA…SF。").arg(path) }
        };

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
            return { std::nullopt,
                { QStringLiteral("文件【%1】含有未知的键【%2】；可用的键：timu、answer、SA…SF。")
                        .arg(path, it.key()) } };
        if (!it.value().isString())
            return { std::nullopt,
                { QStringLiteral("文件【%1】中键【%2】的值必须是文本。").arg(path, it.key()) } };
        *box = normalizeLineBreaks(it.value().toString());
    }
    return { std::move(boxes), {} };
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

int fail(QTextStream &err, const QString &message)
{
    err << message << '\n';
    err.flush();
    return kUsageError;
}

} // namespace

int runParseCommand(
    const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("把粘贴的题目文字拆分为题目、选项和答案，结果以 JSON 输出。"));
    const QCommandLineOption typeOption(QStringLiteral("type"),
        QStringLiteral(
            "勾选的题型：单选题、多选题、判断题、填空题或应用题；不给出时不勾选任何题型。"),
        QStringLiteral("题型"));
    const QCommandLineOption editOption(
        QStringLiteral("edit-window"), QStringLiteral("按编辑题目窗口的规则拆分。"));
    const QCommandLineOption boxesOption(QStringLiteral("boxes"),
        QStringLiteral("从此 JSON 文件（键 timu、answer、SA…SF）取各框原有的文字。"),
        QStringLiteral("文件"));
    const QCommandLineOption helpOption(
        { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("显示本说明。"));
    parser.addOption(typeOption);
    parser.addOption(editOption);
    parser.addOption(boxesOption);
    parser.addOption(helpOption);
    parser.addPositionalArgument(QStringLiteral("文件"),
        QStringLiteral("粘贴的文字（UTF-8）；不给出时从标准输入读取。"), QStringLiteral("[文件]"));

    if (!parser.parse(QStringList { QStringLiteral("tikedit parse") } + arguments))
        return fail(err, parser.errorText() + QStringLiteral("\n用法：") + parser.helpText());
    if (parser.isSet(helpOption)) {
        out << parser.helpText();
        out.flush();
        return 0;
    }

    PasteInput input;
    input.window = parser.isSet(editOption) ? PasteWindow::EditQuestion : PasteWindow::AddQuestion;
    if (parser.isSet(typeOption)) {
        const QString typeText = parser.value(typeOption);
        const auto type = tickedTypeFromText(typeText);
        if (!type || *type == TickedType::None)
            return fail(err,
                QStringLiteral("未知的题型【%1】；可用：单选题、多选题、判断题、填空题、应用题。")
                    .arg(typeText));
        input.ticked = *type;
    }

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return fail(err, QStringLiteral("只能给出一个文件，却给出了 %1 个。").arg(files.size()));

    if (parser.isSet(boxesOption)) {
        const QString path = parser.value(boxesOption);
        const auto bytes = readFile(path);
        if (!bytes.value)
            return fail(err, bytes.error.message);
        const auto boxes = boxesFromJson(path, *bytes.value);
        if (!boxes.value)
            return fail(err, boxes.error.message);
        input.boxes = *boxes.value;
    }

    if (files.isEmpty()) {
        input.pasted = in.readAll();
    } else {
        const auto bytes = readFile(files.first());
        if (!bytes.value)
            return fail(err, bytes.error.message);
        input.pasted = decodeUtf8(*bytes.value);
    }
    input.pasted = normalizeLineBreaks(input.pasted);

    out << QString::fromUtf8(boxesToJson(parsePastedQuestion(input))) << '\n';
    out.flush();
    return 0;
}
