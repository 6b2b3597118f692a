#include "docx_writer.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>

#include <zip.h>

namespace {

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

const char kContentTypes[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Default Extension="png" ContentType="image/png"/>
<Default Extension="emf" ContentType="image/x-emf"/>
<Default Extension="wmf" ContentType="image/x-wmf"/>
<Default Extension="bin" ContentType="application/vnd.openxmlformats-officedocument.oleObject"/>
<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>
<Override PartName="/word/numbering.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml"/>
<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>
</Types>)";

const char kPackageRelationships[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
</Relationships>)";

void add(zip_t *archive, const QString &name, const QByteArray &bytes)
{
    // libzip reads the buffer when the archive is closed: keep a copy it frees itself.
    void *copy = malloc(size_t(bytes.size()));
    memcpy(copy, bytes.constData(), size_t(bytes.size()));
    zip_source_t *source = zip_source_buffer(archive, copy, zip_uint64_t(bytes.size()), 1);
    zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
}

} // namespace

void DocxWriter::paragraph(const QString &text, const QList<QImage> &pictures)
{
    m_body += QStringLiteral("<w:p><w:pPr><w:jc w:val=\"left\"/></w:pPr>") + runs(text, pictures)
        + QStringLiteral("</w:p>");
}

void DocxWriter::table(const QList<QStringList> &rows)
{
    m_body += QStringLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr>");
    for (const QStringList &row : rows) {
        m_body += QStringLiteral("<w:tr>");
        for (const QString &cell : row)
            m_body
                += QStringLiteral("<w:tc><w:p>") + runs(cell, {}) + QStringLiteral("</w:p></w:tc>");
        m_body += QStringLiteral("</w:tr>");
    }
    m_body += QStringLiteral("</w:tbl>");
}

void DocxWriter::unreadablePicture()
{
    m_body += QStringLiteral("<w:p>") + pictureRun("not a picture", QStringLiteral("emf"))
        + QStringLiteral("</w:p>");
}

namespace {

QString textRun(const QString &text, const QString &properties = {})
{
    QString xml;
    // Word splits text into several runs; a split inside a marker must not matter.
    for (const QString &half : { text.left(1), text.mid(1) }) {
        if (!half.isEmpty())
            xml += QStringLiteral("<w:r><w:rPr><w:rFonts w:hint=\"eastAsia\"/>%1</w:rPr><w:t "
                                  "xml:space=\"preserve\">")
                       .arg(properties)
                + escaped(half) + QStringLiteral("</w:t></w:r>");
    }
    return xml;
}

} // namespace

QString DocxWriter::runs(const QString &text, const QList<QImage> &pictures)
{
    static const QRegularExpression markup(
        QStringLiteral(R"(\{pic\}|\{sup:([^}]*)\}|\{sub:([^}]*)\}|\{math:(.*?):math\}|\t|\n)"));
    QString xml;
    int picture = 0;
    qsizetype at = 0;
    const auto plain = [&](qsizetype end) {
        if (end > at)
            xml += textRun(text.mid(at, end - at));
    };
    for (auto it = markup.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        plain(match.capturedStart());
        at = match.capturedEnd();
        const QString whole = match.captured();
        if (whole == u"\n") {
            xml += QStringLiteral("<w:r><w:br/></w:r>");
        } else if (whole == u"\t") {
            xml += QStringLiteral("<w:r><w:tab/></w:r>");
        } else if (whole == u"{pic}") {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            pictures.value(picture++).save(&buffer, "PNG");
            xml += pictureRun(png, QStringLiteral("png"));
        } else if (match.capturedLength(1) > 0) {
            xml += textRun(
                match.captured(1), QStringLiteral("<w:vertAlign w:val=\"superscript\"/>"));
        } else if (match.capturedLength(2) > 0) {
            xml += textRun(match.captured(2), QStringLiteral("<w:vertAlign w:val=\"subscript\"/>"));
        } else {
            xml += QStringLiteral("<m:oMath>") + match.captured(3) + QStringLiteral("</m:oMath>");
        }
    }
    plain(text.size());
    return xml;
}

void DocxWriter::pictureReferences(const QImage &picture, int count)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const QString run = pictureRun(png, QStringLiteral("png"));
    m_body += QStringLiteral("<w:p>") + run.repeated(count) + QStringLiteral("</w:p>");
}

void DocxWriter::formulaObject(
    const QString &before, const QByteArray &preview, const QString &extension)
{
    const int index = int(m_media.size()) + 1;
    m_media.append({ QStringLiteral("media/image%1.%2").arg(index).arg(extension), preview });
    m_body += QStringLiteral("<w:p>") + runs(before, {})
        + QStringLiteral("<w:r><w:object w:dxaOrig=\"400\" w:dyaOrig=\"300\"><v:shape "
                         "style=\"width:20pt;height:15pt\"><v:imagedata r:id=\"rIdPic%1\"/>"
                         "</v:shape><o:OLEObject Type=\"Embed\" ProgID=\"Equation.DSMT4\" "
                         "ShapeID=\"_x0000_i1025\"/></w:object></w:r></w:p>")
              .arg(index);
}

int DocxWriter::list(const QList<std::pair<QString, QString>> &levels)
{
    const int abstractId = int(m_abstractLists.size());
    QString xml = QStringLiteral("<w:abstractNum w:abstractNumId=\"%1\">").arg(abstractId);
    for (int l = 0; l < levels.size(); ++l)
        xml += QStringLiteral("<w:lvl w:ilvl=\"%1\"><w:start w:val=\"1\"/><w:numFmt w:val=\"%2\"/>"
                              "<w:lvlText w:val=\"%3\"/><w:lvlJc w:val=\"left\"/></w:lvl>")
                   .arg(l)
                   .arg(levels[l].first, escaped(levels[l].second));
    m_abstractLists << xml + QStringLiteral("</w:abstractNum>");
    m_abstractOf << abstractId;
    const int numId = int(m_abstractOf.size());
    m_lists << QStringLiteral("<w:num w:numId=\"%1\"><w:abstractNumId w:val=\"%2\"/></w:num>")
                   .arg(numId)
                   .arg(abstractId);
    return numId;
}

int DocxWriter::restartedList(int numId, int start)
{
    const int abstractId = m_abstractOf.value(numId - 1);
    m_abstractOf << abstractId;
    const int id = int(m_abstractOf.size());
    m_lists << QStringLiteral("<w:num w:numId=\"%1\"><w:abstractNumId w:val=\"%2\"/>"
                              "<w:lvlOverride w:ilvl=\"0\"><w:startOverride w:val=\"%3\"/>"
                              "</w:lvlOverride></w:num>")
                   .arg(id)
                   .arg(abstractId)
                   .arg(start);
    return id;
}

void DocxWriter::numberedStyle(const QString &styleId, int numId, int level)
{
    m_styles << QStringLiteral(
        "<w:style w:type=\"paragraph\" w:styleId=\"%1\"><w:name w:val=\"%1\"/>"
        "<w:pPr><w:numPr><w:ilvl w:val=\"%2\"/><w:numId w:val=\"%3\"/>"
        "</w:numPr></w:pPr></w:style>")
                    .arg(styleId)
                    .arg(level)
                    .arg(numId);
}

void DocxWriter::styledParagraph(const QString &styleId, const QString &text)
{
    m_body += QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"%1\"/></w:pPr>").arg(styleId)
        + runs(text, {}) + QStringLiteral("</w:p>");
}

void DocxWriter::listParagraph(int numId, int level, const QString &text)
{
    m_body += QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"ListParagraph\"/><w:numPr><w:ilvl "
                             "w:val=\"%1\"/><w:numId w:val=\"%2\"/></w:numPr><w:rPr><w:b/>"
                             "</w:rPr></w:pPr>")
                  .arg(level)
                  .arg(numId)
        + runs(text, {}) + QStringLiteral("</w:p>");
}

QString DocxWriter::pictureRun(const QByteArray &part, const QString &extension)
{
    const int index = int(m_media.size()) + 1;
    m_media.append({ QStringLiteral("media/image%1.%2").arg(index).arg(extension), part });
    const QString id = QStringLiteral("rIdPic%1").arg(index);
    // The choice holds DrawingML, the fallback the same picture in VML for old readers.
    return QStringLiteral(
        "<w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:inline>"
        "<wp:extent cx=\"952500\" cy=\"952500\"/><a:graphic><a:graphicData><pic:pic><pic:blipFill>"
        "<a:blip r:embed=\"%1\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic>"
        "</wp:inline></w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape><v:imagedata "
        "r:id=\"%1\"/>"
        "</v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r>")
        .arg(id);
}

QByteArray DocxWriter::bytes() const
{
    QString relationships = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
    for (int i = 0; i < m_media.size(); ++i)
        relationships += QStringLiteral("<Relationship Id=\"rIdPic%1\" "
                                        "Type=\"http://schemas.openxmlformats.org/officeDocument/"
                                        "2006/relationships/image\" Target=\"%2\"/>")
                             .arg(i + 1)
                             .arg(m_media[i].first);
    relationships += QStringLiteral("</Relationships>");

    const QString document = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
        "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
        "xmlns:v=\"urn:schemas-microsoft-com:vml\" "
        "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\" "
        "mc:Ignorable=\"wps\">"
        "<w:body>%1<w:sectPr/></w:body></w:document>")
                                 .arg(m_body);

    // libzip writes archives to files; a scratch folder holds this one.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("paper.docx"));
    int error = 0;
    zip_t *archive
        = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return {};
    add(archive, QStringLiteral("[Content_Types].xml"), kContentTypes);
    add(archive, QStringLiteral("_rels/.rels"), kPackageRelationships);
    add(archive, QStringLiteral("word/_rels/document.xml.rels"), relationships.toUtf8());
    add(archive, QStringLiteral("word/document.xml"), document.toUtf8());
    if (!m_styles.isEmpty())
        add(archive, QStringLiteral("word/styles.xml"),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                           "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/"
                           "wordprocessingml/2006/main\">%1</w:styles>")
                .arg(m_styles.join(QString()))
                .toUtf8());
    if (!m_lists.isEmpty())
        add(archive, QStringLiteral("word/numbering.xml"),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                           "<w:numbering xmlns:w=\"http://schemas.openxmlformats.org/"
                           "wordprocessingml/2006/main\">%1%2</w:numbering>")
                .arg(m_abstractLists.join(QString()), m_lists.join(QString()))
                .toUtf8());
    for (const auto &[name, bytes] : m_media)
        add(archive, QStringLiteral("word/") + name, bytes);
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
