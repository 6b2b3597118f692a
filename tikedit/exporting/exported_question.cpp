#include "exporting/exported_question.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace {

constexpr std::array<const char *, 6> kOptionColumns = { "SA", "SB", "SC", "SD", "SE", "SF" };
constexpr std::array<const char *, 8> kPictureColumns
    = { "QJPG", "AJPG", "BJPG", "CJPG", "DJPG", "EJPG", "FJPG", "WJPG" };

} // namespace

QString ExportedQuestion::explanation() const
{
    const QString text = why0.trimmed();
    return text == u"--" ? QString() : text;
}

QString ExportedQuestion::answerText() const
{
    switch (type) {
    case QuestionType::TrueFalse:
        if (answer == u"A")
            return QStringLiteral("正确");
        if (answer == u"B")
            return QStringLiteral("错误");
        return answer;
    case QuestionType::FillIn:
    case QuestionType::Applied:
        return options[0];
    default:
        return answer;
    }
}

int ExportedQuestion::pictureCount() const
{
    return int(std::count_if(
        pictures.begin(), pictures.end(), [](const QByteArray &p) { return !p.isEmpty(); }));
}

QString pictureSuffix(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer).toLower();
    if (format == "png" || format == "gif" || format == "bmp")
        return QString::fromLatin1(format);
    return QStringLiteral("jpeg");
}

QString exportedColumns()
{
    QStringList columns { QStringLiteral("id"), QStringLiteral("mantype"),
        QStringLiteral("QUESTION"), QStringLiteral("Qtype"), QStringLiteral("answer"),
        QStringLiteral("why0") };
    for (const char *column : kOptionColumns)
        columns << QLatin1String(column);
    for (const char *column : kPictureColumns)
        columns << QLatin1String(column);
    return columns.join(QStringLiteral(", "));
}

ExportedQuestion exportedQuestion(const Row &row)
{
    ExportedQuestion question;
    question.id = row.integer(QStringLiteral("id"));
    question.mantype = row.text(QStringLiteral("mantype"));
    question.type
        = questionTypeFromText(row.text(QStringLiteral("Qtype"))).value_or(QuestionType::None);
    question.timu = row.text(QStringLiteral("QUESTION"));
    question.answer = row.text(QStringLiteral("answer"));
    question.why0 = row.text(QStringLiteral("why0"));
    for (std::size_t i = 0; i < kOptionColumns.size(); ++i)
        question.options[i] = row.text(QLatin1String(kOptionColumns[i]));
    for (std::size_t i = 0; i < kPictureColumns.size(); ++i)
        question.pictures[i] = row.bytes(QLatin1String(kPictureColumns[i]));
    return question;
}
