#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// Word documents written for the tests, with libzip, as Word lays them out: paragraphs of runs,
// line breaks, tables and embedded pictures.
//
//   DocxWriter docx;
//   docx.paragraph(u"1．下列哪个是质数？");
//   docx.paragraph(QStringLiteral("A．4\tB．7"));     // a tab inside the paragraph
//   docx.paragraph(QStringLiteral("C．9{pic}"), { picture });  // {pic}: the next picture
//   docx.table({ { "题号", "1", "2" }, { "答案", "B", "C" } });
//   QByteArray bytes = docx.bytes();
class DocxWriter
{
public:
    // A paragraph; "\n" in text is a line break, "{pic}" the next of pictures (PNG).
    void paragraph(const QString &text, const QList<QImage> &pictures = {});
    // A table, one paragraph per cell.
    void table(const QList<QStringList> &rows);
    // A paragraph holding a picture whose part is not a picture (as an EMF Qt cannot read).
    void unreadablePicture();
    // The whole .docx file.
    QByteArray bytes() const;

private:
    QString runs(const QString &text, const QList<QImage> &pictures);
    QString pictureRun(const QByteArray &part, const QString &extension);

    QString m_body;
    QList<std::pair<QString, QByteArray>> m_media; // part name → bytes
};
