#include "importing/check_duplicates_command.h"

#include "authoring/question_preparation.h"
#include "cli/command_failure.h"
#include "data/database.h"
#include "data/question_type.h"
#include "duplicates/duplicate_check.h"
#include "duplicates/duplicate_index.h"
#include "importing/near_duplicate_marks.h"
#include "importing/paper_file.h"
#include "importing/paper_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <optional>

namespace {

const char16_t kUsage[]
    = uR"(用法：tikedit check-duplicates --local 本地库 (--questions 文件.jsonl | 试卷)
在本地库的全部题目里查找每道题的重复题、相似题和答案矛盾的题，每道题输出一行 JSON：
{"matches": [{"id": 编号, "mantype": "题库", "kind": "duplicate|similar|answer-conflict",
"score": 相似度}, …]}，最相近的在前，最多 5 个。查重索引保存在本地库旁边（本地库名.duplicates.sqlite）。

  --local 本地库          本地数据库文件（SQLite）
  --questions 文件.jsonl  每行一道题的 JSON（键 type、timu、SA…SF、answer，同 tikedit import --dry-run）
  试卷                    按批量导入的规则读出试卷（.docx 或文本文件）里的题目
  -h, --help              显示本说明
)";

struct Arguments
{
    bool help = false;
    QString local;
    QString questions;
    QStringList papers;
};

std::optional<QString> takeValue(const QStringList &words, qsizetype &i, QString &target)
{
    const QString &word = words[i];
    const qsizetype equals = word.indexOf(u'=');
    if (equals > 0) {
        target = word.mid(equals + 1);
        return std::nullopt;
    }
    if (i + 1 >= words.size())
        return QStringLiteral("选项【%1】后缺少文件名。").arg(word);
    target = words[++i];
    return std::nullopt;
}

std::optional<QString> parseArguments(const QStringList &words, Arguments &arguments)
{
    bool optionsEnded = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        const QString name = word.section(u'=', 0, 0);
        if (optionsEnded || !word.startsWith(u'-')) {
            arguments.papers << word;
        } else if (word == u"--") {
            optionsEnded = true;
        } else if (word == u"-h" || word == u"--help") {
            arguments.help = true;
        } else if (name == u"--local") {
            if (const auto wrong = takeValue(words, i, arguments.local))
                return wrong;
        } else if (name == u"--questions") {
            if (const auto wrong = takeValue(words, i, arguments.questions))
                return wrong;
        } else {
            return QStringLiteral("未知的选项【%1】。").arg(word);
        }
    }
    if (arguments.help)
        return std::nullopt;
    if (arguments.local.isEmpty())
        return QStringLiteral("要用 --local 给出本地库文件。");
    if (arguments.questions.isEmpty() == (arguments.papers.size() != 1))
        return QStringLiteral("要给出 --questions 文件.jsonl 或一个试卷文件，二者只取其一。");
    return std::nullopt;
}

QuestionText fromJson(const QJsonObject &object, QString &wrong)
{
    static const char *const optionKeys[] = { "SA", "SB", "SC", "SD", "SE", "SF" };
    QuestionText question;
    const std::optional<QuestionType> type = questionTypeFromText(object.value(u"type").toString());
    if (!type)
        wrong = QStringLiteral("未知的题型【%1】").arg(object.value(u"type").toString());
    question.type = type.value_or(QuestionType::None);
    question.timu = preparedQuestion(object.value(u"timu").toString());
    for (int i = 0; i < 6; ++i)
        question.options[i] = object.value(QLatin1String(optionKeys[i])).toString();
    question.answer = object.value(u"answer").toString();
    return question;
}

Result<QList<QuestionText>> readJsonLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error { kErrorUnknown,
            QStringLiteral("读不了文件【%1】：%2")
                .arg(QDir::toNativeSeparators(path), file.errorString()) };
    QList<QuestionText> questions;
    int number = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        ++number;
        if (line.isEmpty())
            continue;
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
        QString wrong;
        if (!document.isObject())
            wrong = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                 : QStringLiteral("不是 JSON 对象");
        const QuestionText question = fromJson(document.object(), wrong);
        if (!wrong.isEmpty())
            return Error { kErrorUnknown,
                QStringLiteral("文件【%1】第 %2 行：%3。")
                    .arg(QDir::toNativeSeparators(path))
                    .arg(number)
                    .arg(wrong) };
        questions << question;
    }
    if (file.error() != QFileDevice::NoError)
        return Error { kErrorUnknown,
            QStringLiteral("读不了文件【%1】：%2")
                .arg(QDir::toNativeSeparators(path), file.errorString()) };
    return questions;
}

Result<QList<QuestionText>> readPaperQuestions(const QString &path)
{
    const Result<PaperDocument> document = loadPaperDocument(path);
    if (!document)
        return document.error();
    QList<QuestionText> questions;
    for (const PaperQuestion &paper : readPaper(*document))
        questions << questionText(paper);
    return questions;
}

QJsonObject matchesJson(const QList<DuplicateMatch> &matches)
{
    QJsonArray list;
    for (const DuplicateMatch &match : matches) {
        QJsonObject object;
        object.insert(u"id", match.id);
        object.insert(u"mantype", match.mantype);
        object.insert(u"kind", matchKindCode(match.kind));
        object.insert(u"score", std::round(match.score * 1000) / 1000);
        list << object;
    }
    return QJsonObject { { QStringLiteral("matches"), list } };
}

} // namespace

int runCheckDuplicatesCommand(const QStringList &words, QTextStream &out, QTextStream &err)
{
    Arguments arguments;
    if (const std::optional<QString> wrong = parseArguments(words, arguments))
        return failCommand(err, *wrong + u'\n' + QString::fromUtf16(kUsage));
    if (arguments.help) {
        out << QString::fromUtf16(kUsage);
        out.flush();
        return 0;
    }

    const Result<QList<QuestionText>> questions = arguments.questions.isEmpty()
        ? readPaperQuestions(arguments.papers.first())
        : readJsonLines(arguments.questions);
    if (!questions)
        return failCommand(err, questions.error().message);

    OpenOptions options;
    options.timeoutSeconds = kLocalBusyTimeoutSeconds;
    Result<Connection> local
        = Connection::open(QStringLiteral("sqlite:") + arguments.local, options);
    if (!local)
        return failCommand(err,
            QStringLiteral("打不开本地库【%1】：%2")
                .arg(QDir::toNativeSeparators(arguments.local), local.error().message));
    DuplicateSources sources;
    sources.local = &*local;
    const Result<QList<QList<DuplicateMatch>>> found
        = findDuplicates(DuplicateIndex::fileBeside(arguments.local), sources, *questions);
    if (!found)
        return failCommand(err,
            QStringLiteral("读不了本地库【%1】的题目：%2")
                .arg(QDir::toNativeSeparators(arguments.local), found.error().message));
    for (const QList<DuplicateMatch> &matches : *found)
        out << QString::fromUtf8(QJsonDocument(matchesJson(matches)).toJson(QJsonDocument::Compact))
            << '\n';
    out.flush();
    return 0;
}
