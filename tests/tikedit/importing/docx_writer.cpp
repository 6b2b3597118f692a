#include "docx_writer.h"

#include <QBuffer>
#include <QFile>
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

QString DocxWriter::runs(const QString &text, const QList<QImage> &pictures)
{
    QString xml;
    int picture = 0;
    const QStringList lines = text.split(u'\n');
    for (int l = 0; l < lines.size(); ++l) {
        if (l > 0)
            xml += QStringLiteral("<w:r><w:br/></w:r>");
        const QStringList parts = lines[l].split(QStringLiteral("{pic}"));
        for (int p = 0; p < parts.size(); ++p) {
            if (p > 0) {
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                pictures.value(picture++).save(&buffer, "PNG");
                xml += pictureRun(png, QStringLiteral("png"));
            }
            const QStringList tabbed = parts[p].split(u'\t');
            for (int t = 0; t < tabbed.size(); ++t) {
                if (t > 0)
                    xml += QStringLiteral("<w:r><w:tab/></w:r>");
                if (!tabbed[t].isEmpty())
                    // Word splits text into several runs; a split inside a marker must not matter.
                    for (const QString &half : { tabbed[t].left(1), tabbed[t].mid(1) })
                        if (!half.isEmpty())
                            xml += QStringLiteral(
                                       "<w:r><w:rPr><w:rFonts w:hint=\"eastAsia\"/></w:rPr><w:t "
                                       "xml:space=\"preserve\">")
                                + escaped(half) + QStringLiteral("</w:t></w:r>");
            }
        }
    }
    return xml;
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
        "xmlns:v=\"urn:schemas-microsoft-com:vml\" mc:Ignorable=\"wps\">"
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
