#include "importing/docx_reader.h"

#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>

namespace {

const QString kWordNs
    = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kMathNs
    = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/math");
const QString kDrawingNs = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString kVmlNs = QStringLiteral("urn:schemas-microsoft-com:vml");
const QString kCompatibilityNs
    = QStringLiteral("http://schemas.openxmlformats.org/markup-compatibility/2006");
const QString kRelationshipNs
    = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// Bigger parts are refused rather than unpacked: a paper of a hundred pages holds far less, and
// a crafted archive could claim gigabytes.
constexpr zip_uint64_t kMaxPartBytes = 256 * 1024 * 1024;

Error broken(const QString &why)
{
    return { kErrorUnknown,
        QStringLiteral(
            "不是可以读取的 Word 文档（.docx）：%1。请在 Word 或 WPS 里打开后另存为 .docx 再导入。")
            .arg(why) };
}

struct ArchiveCloser
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

Result<QByteArray> readPart(zip_t *archive, const QString &name)
{
    const QByteArray path = name.toUtf8();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, path.constData(), 0, &stat) != 0)
        return broken(QStringLiteral("缺少 %1").arg(name));
    if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > kMaxPartBytes)
        return broken(QStringLiteral("%1 太大").arg(name));
    zip_file_t *file = zip_fopen(archive, path.constData(), 0);
    if (!file)
        return broken(QStringLiteral("无法打开 %1（%2）")
                          .arg(name, QString::fromUtf8(zip_strerror(archive))));
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
    const bool complete = read == zip_int64_t(stat.size);
    QString why = complete ? QString() : QString::fromUtf8(zip_file_strerror(file));
    zip_fclose(file);
    if (!complete)
        return broken(QStringLiteral("%1 已损坏（%2）").arg(name, why));
    return bytes;
}

// rId → part name, for the pictures of the main document.
QHash<QString, QString> pictureTargets(const QByteArray &relationships)
{
    QHash<QString, QString> targets;
    QXmlStreamReader xml(relationships);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"Relationship")
            continue;
        const auto attributes = xml.attributes();
        if (attributes.value(QLatin1String("TargetMode")) == u"External")
            continue;
        QString target = attributes.value(QLatin1String("Target")).toString();
        // Targets are relative to word/, or absolute from the package root.
        target = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("word/") + target;
        targets.insert(attributes.value(QLatin1String("Id")).toString(), target);
    }
    return targets;
}

class DocumentWalker
{
public:
    DocumentWalker(zip_t *archive, QHash<QString, QString> targets)
        : m_archive(archive)
        , m_targets(std::move(targets))
    { }

    Result<PaperDocument> walk(const QByteArray &xmlBytes)
    {
        QXmlStreamReader xml(xmlBytes);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement())
                start(xml);
            else if (xml.isEndElement())
                end(xml);
            else if (xml.isCharacters() && m_inText)
                text(xml.text().toString());
        }
        if (xml.hasError())
            return broken(QStringLiteral("document.xml 第 %1 行出错（%2）")
                              .arg(xml.lineNumber())
                              .arg(xml.errorString()));
        if (!m_line.isEmpty())
            newLine();
        return std::move(m_document);
    }

private:
    void start(QXmlStreamReader &xml)
    {
        const QStringView ns = xml.namespaceUri();
        const QStringView name = xml.name();
        if (ns == kCompatibilityNs && name == u"Fallback") {
            // The fallback repeats the choice beside it for older readers.
            xml.skipCurrentElement();
        } else if ((ns == kWordNs || ns == kMathNs) && name == u"t") {
            m_inText = true;
        } else if (ns == kWordNs && name == u"tab") {
            text(m_tableDepth > 0 ? QStringLiteral(" ") : QStringLiteral("\t"));
        } else if (ns == kWordNs && (name == u"br" || name == u"cr")) {
            if (m_tableDepth > 0)
                text(QStringLiteral(" "));
            else
                newLine();
        } else if (ns == kWordNs && name == u"tbl") {
            if (m_tableDepth == 0 && !m_line.isEmpty())
                newLine();
            ++m_tableDepth;
        } else if (ns == kWordNs && name == u"tr" && m_tableDepth == 1) {
            m_cells.clear();
        } else if (ns == kDrawingNs && name == u"blip") {
            picture(xml.attributes().value(kRelationshipNs, QLatin1String("embed")).toString());
        } else if (ns == kVmlNs && name == u"imagedata") {
            picture(xml.attributes().value(kRelationshipNs, QLatin1String("id")).toString());
        }
    }

    void end(QXmlStreamReader &xml)
    {
        const QStringView ns = xml.namespaceUri();
        const QStringView name = xml.name();
        if ((ns == kWordNs || ns == kMathNs) && name == u"t") {
            m_inText = false;
        } else if (ns != kWordNs) {
            return;
        } else if (name == u"p") {
            if (m_tableDepth == 0)
                newLine();
            else if (!m_line.isEmpty())
                m_line += u' ';
        } else if (name == u"tc" && m_tableDepth == 1) {
            m_cells << m_line.trimmed();
            m_line.clear();
        } else if (name == u"tr" && m_tableDepth == 1) {
            m_line = m_cells.join(u'\t');
            newLine();
        } else if (name == u"tbl") {
            --m_tableDepth;
        }
    }

    void text(const QString &characters) { m_line += characters; }

    void newLine()
    {
        m_document.lines << m_line;
        m_line.clear();
    }

    void picture(const QString &id)
    {
        m_line += kPicturePlace;
        auto cached = m_decoded.constFind(id);
        if (cached == m_decoded.constEnd()) {
            QImage image;
            const auto target = m_targets.constFind(id);
            if (target != m_targets.constEnd()) {
                const Result<QByteArray> bytes = readPart(m_archive, *target);
                if (bytes)
                    image = QImage::fromData(*bytes);
            }
            cached = m_decoded.insert(id, image);
        }
        m_document.pictures << *cached;
    }

    zip_t *m_archive;
    QHash<QString, QString> m_targets;
    QHash<QString, QImage> m_decoded;
    PaperDocument m_document;
    QString m_line;
    QStringList m_cells;
    int m_tableDepth = 0;
    bool m_inText = false;
};

} // namespace

Result<PaperDocument> readDocx(const QByteArray &bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source
        = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return broken(QStringLiteral("内存不足"));
    }
    Archive archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    if (!archive) {
        const QString why = QString::fromUtf8(zip_error_strerror(&error));
        zip_source_free(source);
        zip_error_fini(&error);
        return broken(QStringLiteral("不是 zip 压缩包（%1）").arg(why));
    }
    zip_error_fini(&error);

    const Result<QByteArray> document
        = readPart(archive.get(), QStringLiteral("word/document.xml"));
    if (!document)
        return document.error();
    // A document without pictures may have no relationships part at all.
    const Result<QByteArray> relationships
        = readPart(archive.get(), QStringLiteral("word/_rels/document.xml.rels"));
    DocumentWalker walker(
        archive.get(), relationships ? pictureTargets(*relationships) : QHash<QString, QString>());
    return walker.walk(*document);
}
