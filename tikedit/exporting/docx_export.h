#pragma once

#include "data/result.h"
#include "exporting/export_writer.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <memory>

// How a bank is laid out on paper.
enum class DocxLayout {
    Proof, // 校对稿: the answer and the explanation under each question
    PaperWithKey, // 试卷 + 答案: the questions, then the answer key at the end
};

// Writes a bank as a Word document an editor prints: the bank's name as title, one section per
// question type ("一、单选题" …) in the order the questions come, numbered questions, options
// A–F on lines of their own and every picture where it belongs (question, option, answer and
// explanation). The parts are those the import reads back, so an exported paper imports as the
// same questions. Questions and pictures go to temporary files as they come, so memory holds
// one question, never the bank; finish() packs them into the .docx.
class DocxExport : public ExportWriter
{
public:
    DocxExport(DocxLayout layout, QString title);
    ~DocxExport() override;
    Q_DISABLE_COPY(DocxExport)

    // Starts the document for path; an error when no temporary folder can be made.
    Result<void> begin(const QString &path) override;
    // Appends one question.
    Result<void> add(const ExportedQuestion &question) override;
    // Writes the .docx (replacing a file at the path only once it is complete).
    Result<void> finish() override;

private:
    struct Picture
    {
        QString part; // word/media/imageN.ext
        QString file; // the temporary copy
    };

    void paragraph(QXmlStreamWriter &xml, const QString &text, const QList<QByteArray> &pictures,
        bool bold = false);
    // "label text" as one paragraph, or the label and then the text when it has several lines.
    void labelled(QXmlStreamWriter &xml, const QString &label, const QString &text,
        const QList<QByteArray> &pictures);
    void run(QXmlStreamWriter &xml, const QString &text, bool bold, int halfPoints = 0);
    void pictureRun(QXmlStreamWriter &xml, const QByteArray &bytes);
    Result<void> writeDocument(const QString &path) const;

    DocxLayout m_layout;
    QString m_title;
    QString m_path;
    std::unique_ptr<QTemporaryDir> m_dir;
    QFile m_body;
    QFile m_key;
    QXmlStreamWriter m_bodyXml;
    QXmlStreamWriter m_keyXml;
    QList<Picture> m_pictures;
    QuestionType m_section = QuestionType::None;
    int m_sections = 0;
    int m_number = 0;
    QString m_failure;
};
