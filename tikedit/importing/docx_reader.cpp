#include "importing/docx_reader.h"

#include "importing/docx_numbering.h"
#include "importing/omml_text.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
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

// The pixels a paper's pictures may hold once decoded, counted at every place a picture sits
// (one picture referred to forty times is stacked forty times): thirty figures of a million
// pixels, 120 MB as the reader holds them, and below the 128 MB Qt decodes at most, so even all
// of them stacked in one place stay a picture Qt can open again. A crafted package could
// otherwise ask for gigabytes.
constexpr qint64 kPaperPixelBudget = 30'000'000;
// One picture may hold at most this many (4000 × 4000, 64 MB decoded): a question's figure is
// a fraction of that, and a bigger one is refused before a byte of it is decoded.
constexpr qint64 kPicturePixelLimit = 16'000'000;

// What stands where a formula object's picture could not be read.
const QString kFormulaPlace = QStringLiteral("[公式]");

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
    DocumentWalker(zip_t *archive, QHash<QString, QString> targets, DocxNumbering numbering)
        : m_archive(archive)
        , m_targets(std::move(targets))
        , m_numbering(std::move(numbering))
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
            else if (xml.isCharacters() && m_inText && m_script != Script::None)
                m_runText += xml.text();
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
        } else if (ns == kMathNs && (name == u"oMath")) {
            text(ommlText(xml));
            m_lineHasFormula = true;
        } else if (ns == kWordNs && name == u"t") {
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
        } else if (ns == kWordNs && name == u"pPr") {
            m_numId = 0;
            m_level = 0;
            m_inParagraphProperties = true;
        } else if (ns == kWordNs && m_inParagraphProperties && name == u"pStyle") {
            const auto [numId, level] = m_numbering.ofStyle(
                xml.attributes().value(kWordNs, QLatin1String("val")).toString());
            if (numId != 0 && m_numId == 0) {
                m_numId = numId;
                m_level = level;
            }
        } else if (ns == kWordNs && m_inParagraphProperties && name == u"numId") {
            m_numId = xml.attributes().value(kWordNs, QLatin1String("val")).toInt();
        } else if (ns == kWordNs && m_inParagraphProperties && name == u"ilvl") {
            m_level = xml.attributes().value(kWordNs, QLatin1String("val")).toInt();
        } else if (ns == kWordNs && name == u"r") {
            m_script = Script::None;
            m_runText.clear();
        } else if (ns == kWordNs && name == u"vertAlign") {
            const QStringView value = xml.attributes().value(kWordNs, QLatin1String("val"));
            m_script = value == u"superscript" ? Script::Super
                : value == u"subscript"        ? Script::Sub
                                               : Script::None;
        } else if (ns == kWordNs && name == u"object") {
            ++m_objectDepth;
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
        if (ns == kWordNs && name == u"t") {
            m_inText = false;
        } else if (ns != kWordNs) {
            return;
        } else if (name == u"pPr") {
            m_inParagraphProperties = false;
            // Word shows a list's number before the paragraph's text; it is in no run.
            if (m_numId != 0)
                text(m_numbering.next(m_numId, m_level));
        } else if (name == u"object") {
            --m_objectDepth;
        } else if (name == u"r" && m_script != Script::None) {
            // "x" then a raised "2" is x², not x2.
            const QString raised = scriptedText(m_runText, m_script == Script::Super);
            if (raised.contains(u'^') || raised.contains(u'_'))
                m_lineHasFormula = true;
            m_script = Script::None;
            text(raised);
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
        if (m_lineHasFormula)
            m_document.formulaLines << int(m_document.lines.size());
        m_lineHasFormula = false;
        m_document.lines << m_line;
        m_line.clear();
    }

    struct Decoded
    {
        QImage image;
        QString fault;
        qint64 pixels = 0;
    };

    // Each part is decoded once, however many places refer to it.
    Decoded decode(const QString &part)
    {
        if (const auto cached = m_decoded.constFind(part); cached != m_decoded.constEnd())
            return *cached;
        Decoded decoded;
        decoded.fault = warning::kBadPicture;
        const Result<QByteArray> bytes = readPart(m_archive, part);
        if (bytes) {
            QBuffer buffer;
            buffer.setData(*bytes);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            const QSize size = reader.size();
            decoded.pixels = qint64(qMax(size.width(), 0)) * qMax(size.height(), 0);
            if (size.isValid()
                && (decoded.pixels > kPicturePixelLimit
                    || decoded.pixels > kPaperPixelBudget - m_pixels)) {
                decoded.fault = warning::kPictureBudget;
            } else {
                // A failed allocation leaves the image null: a bad picture, never an empty one.
                decoded.image = reader.read();
                if (!decoded.image.isNull()) {
                    decoded.fault.clear();
                    decoded.pixels = qint64(decoded.image.width()) * decoded.image.height();
                }
            }
        }
        m_decoded.insert(part, decoded);
        return decoded;
    }

    void picture(const QString &id)
    {
        const QString part = m_targets.value(id);
        Decoded decoded = part.isEmpty() ? Decoded { {}, warning::kBadPicture, 0 } : decode(part);
        if (decoded.fault.isEmpty() && decoded.pixels > kPaperPixelBudget - m_pixels) {
            decoded.image = QImage();
            decoded.fault = warning::kPictureBudget;
        }
        if (decoded.fault.isEmpty())
            m_pixels += decoded.pixels;
        if (m_objectDepth > 0) {
            // A formula object (MathType) shows its formula only through this picture.
            m_lineHasFormula = true;
            if (!decoded.fault.isEmpty()) {
                text(kFormulaPlace);
                decoded.fault = warning::kFormulaObject;
            }
        }
        m_line += kPicturePlace;
        m_document.pictures << decoded.image;
        m_document.pictureNames << part;
        m_document.pictureFaults << decoded.fault;
    }

    zip_t *m_archive;
    QHash<QString, QString> m_targets;
    DocxNumbering m_numbering;
    QHash<QString, Decoded> m_decoded;
    qint64 m_pixels = 0;
    PaperDocument m_document;
    QString m_line;
    QStringList m_cells;
    int m_tableDepth = 0;
    int m_objectDepth = 0;
    int m_numId = 0;
    int m_level = 0;
    bool m_inParagraphProperties = false;
    bool m_inText = false;
    bool m_lineHasFormula = false;
    enum class Script { None, Super, Sub } m_script = Script::None;
    QString m_runText; // of a raised or lowered run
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
    // Lists and styles are optional parts.
    const Result<QByteArray> numbering
        = readPart(archive.get(), QStringLiteral("word/numbering.xml"));
    const Result<QByteArray> styles = readPart(archive.get(), QStringLiteral("word/styles.xml"));
    DocumentWalker walker(archive.get(),
        relationships ? pictureTargets(*relationships) : QHash<QString, QString>(),
        DocxNumbering(numbering ? *numbering : QByteArray(), styles ? *styles : QByteArray()));
    return walker.walk(*document);
}
