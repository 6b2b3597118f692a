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
//   docx.paragraph(u"x{sup:2}＝{math:<m:f><m:num><m:r><m:t>1</m:t></m:r></m:num>…</m:f>:math}");
//   const int list = docx.list({ { "decimal", "%1．" }, { "upperLetter", "%2．" } });
//   docx.listParagraph(list, 0, u"下列哪个是质数？");   // Word shows "1．" before it
//   QByteArray bytes = docx.bytes();
//
// Markup inside a text: "{pic}" the next picture, "{sup:…}" and "{sub:…}" a raised or lowered
// run, "{math:…:math}" a Word formula (m:oMath) holding the OMML given.
class DocxWriter
{
public:
    // A paragraph; "\n" in text is a line break, "{pic}" the next of pictures (PNG).
    void paragraph(const QString &text, const QList<QImage> &pictures = {});
    // A table, one paragraph per cell.
    void table(const QList<QStringList> &rows);
    // A paragraph holding a picture whose part is not a picture (as an EMF Qt cannot read).
    void unreadablePicture();
    // A picture referred to count times from one paragraph, its part stored once.
    void pictureReferences(const QImage &picture, int count);
    // A formula object (as MathType embeds one) whose preview part holds preview.
    void formulaObject(const QString &before, const QByteArray &preview, const QString &extension);

    // A list definition of Word's numbering, one level per pair of number format ("decimal",
    // "upperLetter", "chineseCounting" …) and level text ("%1．"); returns its numId.
    int list(const QList<std::pair<QString, QString>> &levels);
    // Another instance of list's definition that starts again from start (a restart).
    int restartedList(int numId, int start = 1);
    // A paragraph numbered by list numId at level.
    void listParagraph(int numId, int level, const QString &text);
    // A paragraph style that numbers its paragraphs by list numId at level, as Word's heading
    // and list styles do, and a paragraph of that style.
    void numberedStyle(const QString &styleId, int numId, int level);
    void styledParagraph(const QString &styleId, const QString &text);

    // The whole .docx file.
    QByteArray bytes() const;

private:
    QString runs(const QString &text, const QList<QImage> &pictures);
    QString pictureRun(const QByteArray &part, const QString &extension);

    QString m_body;
    QList<std::pair<QString, QByteArray>> m_media; // part name → bytes
    QStringList m_abstractLists; // w:abstractNum elements
    QStringList m_lists; // w:num elements
    QList<int> m_abstractOf; // per numId - 1
    QStringList m_styles; // w:style elements
};
