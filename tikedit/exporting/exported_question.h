#pragma once

#include "data/query.h"
#include "data/question_type.h"

#include <QByteArray>
#include <QString>

#include <array>

// One stored question as an export writes it: the texts as the timu row holds them and the
// picture bytes per slot (QJPG, AJPG … FJPG, WJPG; a null array where there is none).
struct ExportedQuestion
{
    qint64 id = 0;
    QString mantype;
    QuestionType type = QuestionType::None;
    QString timu;
    std::array<QString, 6> options; // SA … SF
    QString answer;
    QString why0;
    std::array<QByteArray, 8> pictures;

    // The explanation a reader should see: empty for the "--" an import or submit stores when
    // there is none.
    QString explanation() const;
    // The answer as a paper writes it: the letters of a choice, 正确/错误 for true/false, the
    // answer text (option A) for fill-in and applied questions.
    QString answerText() const;
    int pictureCount() const;
};

// The file suffix of a picture's bytes: "jpeg" for what captures store, else "png", "gif" or
// "bmp" for a file that was typed by its path and kept as it was.
QString pictureSuffix(const QByteArray &bytes);

// The timu columns an export reads, in one list for every engine.
QString exportedColumns();

// The question a row of exportedColumns() holds.
ExportedQuestion exportedQuestion(const Row &row);
