#include "exporting/docx_export.h"

#include <QBuffer>
#include <QImageReader>

#include <zip.h>

namespace {

const QString kImageRelationship
    = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image");

// A picture is shown at its size at 96 dots per inch, never wider than the text column of an
// A4 page with 2.5 cm margins.
constexpr qint64 kEmuPerPixel = 9525;
constexpr qint64 kMaxWidthEmu = 5760000;

const char16_t *const kSectionNumerals[] = { u"一", u"二", u"三", u"四", u"五" };

Error failed(const QString &what)
{
    return { kErrorUnknown, QStringLiteral("无法写出 Word 文档：%1。").arg(what) };
}

QString optionLetter(int index)
{
    return QString(QChar(u'A' + index));
}

bool isMultiline(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

QSize pictureSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    return size.isValid() && !size.isEmpty() ? size : QSize(200, 150);
}

QByteArray contentTypes()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Default Extension=\"gif\" ContentType=\"image/gif\"/>"
        "<Default Extension=\"bmp\" ContentType=\"image/bmp\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
        "</Types>");
}

QByteArray packageRelationships()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/officeDocument\" Target=\"word/document.xml\"/>"
        "</Relationships>");
}

// 宋体 五号 (10.5 pt) as a Chinese paper is set, Latin text in Times New Roman.
QByteArray styles()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:docDefaults><w:rPrDefault><w:rPr>"
        "<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:eastAsia=\"宋体\"/>"
        "<w:sz w:val=\"21\"/><w:szCs w:val=\"21\"/><w:lang w:val=\"en-US\" w:eastAsia=\"zh-CN\"/>"
        "</w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after=\"60\" w:line=\"300\" "
        "w:lineRule=\"auto\"/></w:pPr></w:pPrDefault></w:docDefaults>"
        "</w:styles>");
}

QByteArray documentRelationships(const QStringList &parts)
{
    QByteArray xml = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rIdStyles\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
        "2006/relationships/styles\" Target=\"styles.xml\"/>");
    for (qsizetype i = 0; i < parts.size(); ++i) {
        xml += QStringLiteral("<Relationship Id=\"rIdImage%1\" Type=\"%2\" Target=\"%3\"/>")
                   .arg(i + 1)
                   .arg(kImageRelationship, parts[i].mid(5))
                   .toUtf8();
    }
    return xml + QByteArrayLiteral("</Relationships>");
}

const QByteArray kDocumentStart = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:document "
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>");

// A4 with 2.5 cm margins left and right, 2.54 cm top and bottom.
const QByteArray kDocumentEnd = QByteArrayLiteral(
    "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1418\" "
    "w:bottom=\"1440\" w:left=\"1418\" w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/>"
    "</w:sectPr></w:body></w:document>");

struct ArchiveDiscard
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};

} // namespace

DocxExport::DocxExport(DocxLayout layout, QString title)
    : m_layout(layout)
    , m_title(std::move(title))
{ }

DocxExport::~DocxExport() = default;

Result<void> DocxExport::begin(const QString &path)
{
    m_path = path;
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid())
        return failed(QStringLiteral("不能建立临时文件夹（%1）").arg(m_dir->errorString()));
    m_body.setFileName(m_dir->filePath(QStringLiteral("body.xml")));
    m_key.setFileName(m_dir->filePath(QStringLiteral("key.xml")));
    if (!m_body.open(QIODevice::WriteOnly) || !m_key.open(QIODevice::WriteOnly))
        return failed(QStringLiteral("不能写临时文件（%1）").arg(m_body.errorString()));
    m_bodyXml.setDevice(&m_body);
    m_keyXml.setDevice(&m_key);
    if (!m_title.isEmpty()) {
        m_bodyXml.writeStartElement(QStringLiteral("w:p"));
        m_bodyXml.writeStartElement(QStringLiteral("w:pPr"));
        m_bodyXml.writeEmptyElement(QStringLiteral("w:jc"));
        m_bodyXml.writeAttribute(QStringLiteral("w:val"), QStringLiteral("center"));
        m_bodyXml.writeEndElement();
        // 三号 (16 pt), as a paper's title is set.
        run(m_bodyXml, m_title, true, 32);
        m_bodyXml.writeEndElement();
    }
    return {};
}

void DocxExport::run(QXmlStreamWriter &xml, const QString &text, bool bold, int halfPoints)
{
    const QStringList lines = QString(text)
                                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                  .replace(u'\r', u'\n')
                                  .split(u'\n');
    xml.writeStartElement(QStringLiteral("w:r"));
    if (bold || halfPoints > 0) {
        xml.writeStartElement(QStringLiteral("w:rPr"));
        if (bold)
            xml.writeEmptyElement(QStringLiteral("w:b"));
        if (halfPoints > 0) {
            xml.writeEmptyElement(QStringLiteral("w:sz"));
            xml.writeAttribute(QStringLiteral("w:val"), QString::number(halfPoints));
        }
        xml.writeEndElement();
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            xml.writeEmptyElement(QStringLiteral("w:br"));
        // Leading blanks are a program's indentation or a paper's spacing: Word keeps them only
        // when told to.
        xml.writeStartElement(QStringLiteral("w:t"));
        xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        xml.writeCharacters(lines[i]);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void DocxExport::pictureRun(QXmlStreamWriter &xml, const QByteArray &bytes)
{
    const int index = int(m_pictures.size()) + 1;
    const QString part
        = QStringLiteral("word/media/image%1.%2").arg(index).arg(pictureSuffix(bytes));
    const QString file = m_dir->filePath(QStringLiteral("image%1").arg(index));
    QFile copy(file);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size()) {
        m_failure = QStringLiteral("不能写临时文件（%1）").arg(copy.errorString());
        return;
    }
    m_pictures.append({ part, file });

    const QSize size = pictureSize(bytes);
    qint64 cx = size.width() * kEmuPerPixel;
    qint64 cy = size.height() * kEmuPerPixel;
    if (cx > kMaxWidthEmu) {
        cy = cy * kMaxWidthEmu / cx;
        cx = kMaxWidthEmu;
    }
    const QString id = QString::number(index);
    xml.writeStartElement(QStringLiteral("w:r"));
    xml.writeStartElement(QStringLiteral("w:drawing"));
    xml.writeStartElement(QStringLiteral("wp:inline"));
    xml.writeEmptyElement(QStringLiteral("wp:extent"));
    xml.writeAttribute(QStringLiteral("cx"), QString::number(cx));
    xml.writeAttribute(QStringLiteral("cy"), QString::number(cy));
    xml.writeEmptyElement(QStringLiteral("wp:docPr"));
    xml.writeAttribute(QStringLiteral("id"), id);
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("图片 %1").arg(index));
    xml.writeStartElement(QStringLiteral("a:graphic"));
    xml.writeStartElement(QStringLiteral("a:graphicData"));
    xml.writeAttribute(QStringLiteral("uri"),
        QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture"));
    xml.writeStartElement(QStringLiteral("pic:pic"));
    xml.writeStartElement(QStringLiteral("pic:nvPicPr"));
    xml.writeEmptyElement(QStringLiteral("pic:cNvPr"));
    xml.writeAttribute(QStringLiteral("id"), id);
    xml.writeAttribute(QStringLiteral("name"), part.section(u'/', -1));
    xml.writeEmptyElement(QStringLiteral("pic:cNvPicPr"));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("pic:blipFill"));
    xml.writeEmptyElement(QStringLiteral("a:blip"));
    xml.writeAttribute(QStringLiteral("r:embed"), QStringLiteral("rIdImage") + id);
    xml.writeStartElement(QStringLiteral("a:stretch"));
    xml.writeEmptyElement(QStringLiteral("a:fillRect"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("pic:spPr"));
    xml.writeStartElement(QStringLiteral("a:xfrm"));
    xml.writeEmptyElement(QStringLiteral("a:off"));
    xml.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
    xml.writeEmptyElement(QStringLiteral("a:ext"));
    xml.writeAttribute(QStringLiteral("cx"), QString::number(cx));
    xml.writeAttribute(QStringLiteral("cy"), QString::number(cy));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("a:prstGeom"));
    xml.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
    xml.writeEmptyElement(QStringLiteral("a:avLst"));
    xml.writeEndElement();
    xml.writeEndElement(); // spPr
    xml.writeEndElement(); // pic
    xml.writeEndElement(); // graphicData
    xml.writeEndElement(); // graphic
    xml.writeEndElement(); // inline
    xml.writeEndElement(); // drawing
    xml.writeEndElement(); // r
}

void DocxExport::paragraph(
    QXmlStreamWriter &xml, const QString &text, const QList<QByteArray> &pictures, bool bold)
{
    xml.writeStartElement(QStringLiteral("w:p"));
    if (!text.isEmpty())
        run(xml, text, bold);
    for (const QByteArray &picture : pictures) {
        if (!picture.isEmpty())
            pictureRun(xml, picture);
    }
    xml.writeEndElement();
}

void DocxExport::labelled(QXmlStreamWriter &xml, const QString &label, const QString &text,
    const QList<QByteArray> &pictures)
{
    // Text of several lines (a program, a worked answer) starts on the line after its label, so
    // that every one of its lines keeps its own indentation when read back.
    if (isMultiline(text)) {
        paragraph(xml, label, {});
        paragraph(xml, text, pictures);
    } else {
        paragraph(xml, label + text, pictures);
    }
}

Result<void> DocxExport::add(const ExportedQuestion &question)
{
    if (question.type != m_section) {
        m_section = question.type;
        const int section = m_sections++;
        const QString numeral = section < 5 ? QString::fromUtf16(kSectionNumerals[section])
                                            : QString::number(section + 1);
        paragraph(
            m_bodyXml, numeral + QStringLiteral("、") + questionTypeText(question.type), {}, true);
    }
    const QString number = QString::number(++m_number) + QStringLiteral("．");
    paragraph(m_bodyXml, number + question.timu, { question.pictures[0] });
    if (isChoiceType(question.type)) {
        for (int i = 0; i < 6; ++i) {
            if (question.options[i].isEmpty() && question.pictures[i + 1].isEmpty())
                continue;
            paragraph(m_bodyXml, optionLetter(i) + QStringLiteral("．") + question.options[i],
                { question.pictures[i + 1] });
        }
    }

    // Written answers keep their picture (option A's slot) beside the answer text.
    const bool written
        = question.type == QuestionType::FillIn || question.type == QuestionType::Applied;
    const QList<QByteArray> answerPictures
        = written ? QList<QByteArray> { question.pictures[1] } : QList<QByteArray>();
    const QString explanation = question.explanation();
    const bool hasExplanation = !explanation.isEmpty() || !question.pictures[7].isEmpty();
    if (m_layout == DocxLayout::Proof) {
        labelled(m_bodyXml, QStringLiteral("答案："), question.answerText(), answerPictures);
        if (hasExplanation)
            labelled(m_bodyXml, QStringLiteral("解析："), explanation, { question.pictures[7] });
    } else if (isMultiline(question.answerText()) || isMultiline(explanation)) {
        labelled(m_keyXml, number, question.answerText(), answerPictures);
        if (hasExplanation)
            labelled(m_keyXml, QStringLiteral("解析："), explanation, { question.pictures[7] });
    } else {
        // The explanation stays on its answer's line: a key line of a number and letters alone
        // reads as one of a row of answers, not as an entry that goes on.
        QString line = number + question.answerText();
        QList<QByteArray> pictures = answerPictures;
        if (hasExplanation) {
            line += QStringLiteral("　解析：") + explanation;
            pictures << question.pictures[7];
        }
        paragraph(m_keyXml, line, pictures);
    }
    if (!m_failure.isEmpty())
        return failed(m_failure);
    if (m_body.error() != QFileDevice::NoError || m_key.error() != QFileDevice::NoError)
        return failed(QStringLiteral("不能写临时文件（%1）").arg(m_body.errorString()));
    return {};
}

Result<void> DocxExport::writeDocument(const QString &path) const
{
    QFile document(path);
    if (!document.open(QIODevice::WriteOnly))
        return failed(QStringLiteral("不能写临时文件（%1）").arg(document.errorString()));
    const auto copy = [&document](const QString &from) {
        QFile part(from);
        if (!part.open(QIODevice::ReadOnly))
            return false;
        while (!part.atEnd()) {
            const QByteArray chunk = part.read(1 << 20);
            if (document.write(chunk) != chunk.size())
                return false;
        }
        return true;
    };
    bool ok = document.write(kDocumentStart) == kDocumentStart.size() && copy(m_body.fileName());
    if (ok && m_layout == DocxLayout::PaperWithKey && m_number > 0) {
        QByteArray heading;
        QXmlStreamWriter xml(&heading);
        xml.writeStartElement(QStringLiteral("w:p"));
        xml.writeStartElement(QStringLiteral("w:pPr"));
        xml.writeEmptyElement(QStringLiteral("w:pageBreakBefore"));
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("w:r"));
        xml.writeStartElement(QStringLiteral("w:rPr"));
        xml.writeEmptyElement(QStringLiteral("w:b"));
        xml.writeEndElement();
        xml.writeTextElement(QStringLiteral("w:t"), QStringLiteral("参考答案"));
        xml.writeEndElement();
        xml.writeEndElement();
        ok = document.write(heading) == heading.size() && copy(m_key.fileName());
    }
    ok = ok && document.write(kDocumentEnd) == kDocumentEnd.size() && document.flush();
    if (!ok)
        return failed(QStringLiteral("不能写临时文件（%1）").arg(document.errorString()));
    return {};
}

Result<void> DocxExport::finish()
{
    const QString &path = m_path;
    if (!m_dir)
        return failed(QStringLiteral("文档没有开始"));
    m_body.close();
    m_key.close();
    const QString documentFile = m_dir->filePath(QStringLiteral("document.xml"));
    if (const Result<void> written = writeDocument(documentFile); !written)
        return written;

    QStringList parts;
    for (const Picture &picture : std::as_const(m_pictures))
        parts << picture.part;
    const QByteArray types = contentTypes();
    const QByteArray packageRels = packageRelationships();
    const QByteArray styleXml = styles();
    const QByteArray documentRels = documentRelationships(parts);

    // libzip writes beside the target and renames at the end, so an old file stays whole
    // until the new one is complete.
    int code = 0;
    std::unique_ptr<zip_t, ArchiveDiscard> archive(
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString why = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return failed(QStringLiteral("不能建立 %1（%2）").arg(path, why));
    }
    const auto addBuffer = [&archive](const char *name, const QByteArray &bytes) {
        zip_source_t *source
            = zip_source_buffer(archive.get(), bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!source)
            return false;
        if (zip_file_add(archive.get(), name, source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            return false;
        }
        return true;
    };
    const auto addFile = [&archive](const QString &name, const QString &file, bool store) {
        zip_source_t *source
            = zip_source_file(archive.get(), QFile::encodeName(file).constData(), 0, -1);
        if (!source)
            return false;
        const zip_int64_t index
            = zip_file_add(archive.get(), name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return false;
        }
        // Pictures are compressed already.
        return !store
            || zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_STORE, 0) == 0;
    };
    bool ok = addBuffer("[Content_Types].xml", types) && addBuffer("_rels/.rels", packageRels)
        && addFile(QStringLiteral("word/document.xml"), documentFile, false)
        && addBuffer("word/styles.xml", styleXml)
        && addBuffer("word/_rels/document.xml.rels", documentRels);
    for (const Picture &picture : std::as_const(m_pictures))
        ok = ok && addFile(picture.part, picture.file, true);
    if (!ok)
        return failed(QString::fromUtf8(zip_strerror(archive.get())));
    if (zip_close(archive.get()) != 0)
        return failed(
            QStringLiteral("%1（%2）").arg(path, QString::fromUtf8(zip_strerror(archive.get()))));
    archive.release();
    return {};
}
