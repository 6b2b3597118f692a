#include "exporting/moodle_export.h"

namespace {

Error failed(const QSaveFile &file)
{
    return { kErrorUnknown,
        QStringLiteral("无法写出文件【%1】：%2。").arg(file.fileName(), file.errorString()) };
}

// Moodle takes only fractions from its own list; these are the shares of one to six right
// options.
QString shareOf(int rightOptions)
{
    static const char *const shares[] = { "100", "100", "50", "33.33333", "25", "20", "16.66667" };
    return QString::fromLatin1(shares[qBound(0, rightOptions, 6)]);
}

QString html(const QString &text)
{
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    escaped.replace(u'\n', QStringLiteral("<br>"));
    return escaped;
}

QString pictureFileName(const QByteArray &bytes, const QString &stem)
{
    return stem + u'.' + pictureSuffix(bytes);
}

QString letterOf(int index)
{
    return QString(QChar(u'A' + index));
}

} // namespace

MoodleExport::MoodleExport(QString bank)
    : m_bank(std::move(bank))
{ }

Result<void> MoodleExport::begin(const QString &path)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly))
        return failed(m_file);
    m_xml.setDevice(&m_file);
    m_xml.setAutoFormatting(true);
    m_xml.writeStartDocument();
    m_xml.writeStartElement(QStringLiteral("quiz"));
    m_xml.writeStartElement(QStringLiteral("question"));
    m_xml.writeAttribute(QStringLiteral("type"), QStringLiteral("category"));
    m_xml.writeStartElement(QStringLiteral("category"));
    m_xml.writeTextElement(QStringLiteral("text"), QStringLiteral("$course$/top/") + m_bank);
    m_xml.writeEndElement();
    m_xml.writeEndElement();
    return {};
}

void MoodleExport::htmlBody(const QString &text, const QByteArray &picture, const QString &stem)
{
    QString body = QStringLiteral("<p>") + html(text) + QStringLiteral("</p>");
    const QString name = picture.isEmpty() ? QString() : pictureFileName(picture, stem);
    if (!picture.isEmpty())
        body += QStringLiteral("<p><img src=\"@@PLUGINFILE@@/%1\" alt=\"\"></p>").arg(name);
    m_xml.writeTextElement(QStringLiteral("text"), body);
    if (picture.isEmpty())
        return;
    m_xml.writeStartElement(QStringLiteral("file"));
    m_xml.writeAttribute(QStringLiteral("name"), name);
    m_xml.writeAttribute(QStringLiteral("path"), QStringLiteral("/"));
    m_xml.writeAttribute(QStringLiteral("encoding"), QStringLiteral("base64"));
    m_xml.writeCharacters(QString::fromLatin1(picture.toBase64()));
    m_xml.writeEndElement();
}

void MoodleExport::htmlText(
    const char *element, const QString &text, const QByteArray &picture, const QString &stem)
{
    m_xml.writeStartElement(QLatin1String(element));
    m_xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
    htmlBody(text, picture, stem);
    m_xml.writeEndElement();
}

Result<void> MoodleExport::add(const ExportedQuestion &question)
{
    const int number = ++m_number;
    const QString stem = QStringLiteral("q%1").arg(number);
    const char *type = "essay";
    switch (question.type) {
    case QuestionType::Single:
    case QuestionType::Multiple:
        type = "multichoice";
        break;
    case QuestionType::TrueFalse:
        type = "truefalse";
        break;
    case QuestionType::FillIn:
        type = "shortanswer";
        break;
    default:
        break;
    }
    m_xml.writeStartElement(QStringLiteral("question"));
    m_xml.writeAttribute(QStringLiteral("type"), QLatin1String(type));
    m_xml.writeStartElement(QStringLiteral("name"));
    m_xml.writeTextElement(QStringLiteral("text"), QStringLiteral("%1 %2").arg(m_bank).arg(number));
    m_xml.writeEndElement();
    htmlText("questiontext", question.timu, question.pictures[0], stem);
    htmlText("generalfeedback", question.explanation(), question.pictures[7],
        stem + QStringLiteral("w"));
    m_xml.writeTextElement(QStringLiteral("defaultgrade"), QStringLiteral("1"));
    m_xml.writeTextElement(QStringLiteral("hidden"), QStringLiteral("0"));

    const auto answer = [this](const QString &fraction, const QString &text, const char *format) {
        m_xml.writeStartElement(QStringLiteral("answer"));
        m_xml.writeAttribute(QStringLiteral("fraction"), fraction);
        m_xml.writeAttribute(QStringLiteral("format"), QLatin1String(format));
        m_xml.writeTextElement(QStringLiteral("text"), text);
        m_xml.writeEndElement();
    };
    if (isChoiceType(question.type)) {
        int right = 0;
        for (const QChar letter : question.answer)
            right += letter >= u'A' && letter <= u'F';
        m_xml.writeTextElement(QStringLiteral("single"),
            question.type == QuestionType::Single ? QStringLiteral("true")
                                                  : QStringLiteral("false"));
        m_xml.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("false"));
        m_xml.writeTextElement(QStringLiteral("answernumbering"), QStringLiteral("ABCD"));
        for (int i = 0; i < 6; ++i) {
            if (question.options[i].isEmpty() && question.pictures[i + 1].isEmpty())
                continue;
            const bool isRight = question.answer.contains(letterOf(i));
            m_xml.writeStartElement(QStringLiteral("answer"));
            m_xml.writeAttribute(
                QStringLiteral("fraction"), isRight ? shareOf(right) : QStringLiteral("0"));
            m_xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
            htmlBody(question.options[i], question.pictures[i + 1], stem + letterOf(i).toLower());
            m_xml.writeEndElement();
        }
    } else if (question.type == QuestionType::TrueFalse) {
        const bool truth = question.answer == u"A";
        answer(truth ? QStringLiteral("100") : QStringLiteral("0"), QStringLiteral("true"),
            "moodle_auto_format");
        answer(truth ? QStringLiteral("0") : QStringLiteral("100"), QStringLiteral("false"),
            "moodle_auto_format");
    } else if (question.type == QuestionType::FillIn) {
        m_xml.writeTextElement(QStringLiteral("usecase"), QStringLiteral("0"));
        const QString text = question.options[0].trimmed();
        answer(QStringLiteral("100"), text.isEmpty() ? QStringLiteral("*") : text,
            "moodle_auto_format");
    } else {
        m_xml.writeTextElement(QStringLiteral("responseformat"), QStringLiteral("editor"));
        m_xml.writeTextElement(QStringLiteral("responserequired"), QStringLiteral("1"));
        m_xml.writeTextElement(QStringLiteral("responsefieldlines"), QStringLiteral("15"));
        htmlText(
            "graderinfo", question.options[0], question.pictures[1], stem + QStringLiteral("a"));
        m_xml.writeStartElement(QStringLiteral("responsetemplate"));
        m_xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
        m_xml.writeTextElement(QStringLiteral("text"), QString());
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement();
    if (m_xml.hasError())
        return failed(m_file);
    return {};
}

Result<void> MoodleExport::finish()
{
    m_xml.writeEndElement();
    m_xml.writeEndDocument();
    if (m_xml.hasError() || !m_file.commit())
        return failed(m_file);
    return {};
}

namespace {

// GIFT gives ~ = # { } : and \ a meaning of their own; a text keeps them with a backslash, and
// its line breaks as \n, since a blank line ends a question.
QString giftText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r')
            continue;
        if (c == u'\n') {
            out += QStringLiteral("\\n");
            continue;
        }
        if (QStringView(u"~=#{}:\\").contains(c))
            out += u'\\';
        out += c;
    }
    return out;
}

} // namespace

GiftExport::GiftExport(QString bank)
    : m_bank(std::move(bank))
{ }

Result<void> GiftExport::begin(const QString &path)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly))
        return failed(m_file);
    const QByteArray header
        = (QStringLiteral("$CATEGORY: $course$/top/") + giftText(m_bank) + QStringLiteral("\n\n"))
              .toUtf8();
    if (m_file.write(header) != header.size())
        return failed(m_file);
    return {};
}

Result<void> GiftExport::add(const ExportedQuestion &question)
{
    if (question.pictureCount() > 0) {
        ++m_skipped;
        return {};
    }
    const int number = ++m_number;
    QString choices;
    if (isChoiceType(question.type)) {
        int right = 0;
        for (const QChar letter : question.answer)
            right += letter >= u'A' && letter <= u'F';
        const QString share = shareOf(right);
        for (int i = 0; i < 6; ++i) {
            if (question.options[i].isEmpty())
                continue;
            const bool isRight = question.answer.contains(letterOf(i));
            if (question.type == QuestionType::Single)
                choices += (isRight ? QStringLiteral(" =") : QStringLiteral(" ~"));
            else
                choices
                    += isRight ? QStringLiteral(" ~%") + share + u'%' : QStringLiteral(" ~%-100%");
            choices += giftText(question.options[i]);
        }
    } else if (question.type == QuestionType::TrueFalse) {
        choices = question.answer == u"A" ? QStringLiteral("T") : QStringLiteral("F");
    } else if (question.type == QuestionType::FillIn) {
        choices = QStringLiteral("=") + giftText(question.options[0].trimmed());
    }
    QString text = QStringLiteral("::%1 %2::").arg(giftText(m_bank)).arg(number)
        + giftText(question.timu) + QStringLiteral(" {") + choices.trimmed();
    if (!question.explanation().isEmpty())
        text += QStringLiteral(" ####") + giftText(question.explanation());
    text += QStringLiteral("}\n\n");
    const QByteArray bytes = text.toUtf8();
    if (m_file.write(bytes) != bytes.size())
        return failed(m_file);
    return {};
}

Result<void> GiftExport::finish()
{
    if (!m_file.commit())
        return failed(m_file);
    return {};
}
