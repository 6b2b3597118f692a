#pragma once

#include "data/result.h"
#include "exporting/export_writer.h"

#include <QSaveFile>
#include <QString>
#include <QXmlStreamWriter>

// Writes questions as Moodle XML, one <question> each, under a category named after the bank:
// single and multiple choice as multichoice (the right options share 100 %), true/false as
// truefalse, fill-in as shortanswer (an empty answer text as "*", any answer counts, as 任意
// means), applied questions as essay with the answer text as the grader's information. Pictures
// travel inside the file as base64 @@PLUGINFILE@@ files of the text they belong to; the
// explanation is the general feedback. Each question is written as it comes.
class MoodleExport : public ExportWriter
{
public:
    explicit MoodleExport(QString bank);
    Q_DISABLE_COPY(MoodleExport)

    Result<void> begin(const QString &path) override;
    Result<void> add(const ExportedQuestion &question) override;
    // Commits the file: an old file at the path is replaced only now.
    Result<void> finish() override;

private:
    // A <text> of HTML and, with a picture, the <file> it shows (named stem.jpg …).
    void htmlBody(const QString &text, const QByteArray &picture, const QString &stem);
    void htmlText(
        const char *element, const QString &text, const QByteArray &picture, const QString &stem);

    QString m_bank;
    QSaveFile m_file;
    QXmlStreamWriter m_xml;
    int m_number = 0;
};

// Writes the questions that are text only as GIFT, the plain-text format Moodle imports too;
// a question with a picture cannot be written in it and is counted instead.
class GiftExport : public ExportWriter
{
public:
    explicit GiftExport(QString bank);
    Q_DISABLE_COPY(GiftExport)

    Result<void> begin(const QString &path) override;
    Result<void> add(const ExportedQuestion &question) override;
    Result<void> finish() override;
    // Questions left out for their pictures.
    int skipped() const override { return m_skipped; }

private:
    QString m_bank;
    QSaveFile m_file;
    int m_number = 0;
    int m_skipped = 0;
};
