#pragma once

#include "data/question_type.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// Short codes of what a reader or a check found doubtful about a question; the import window
// and `tikedit import --dry-run` show them as they stand.
namespace warning {
inline const QString kNoAnswer = QStringLiteral("no-answer");
inline const QString kAnswerWithoutOption = QStringLiteral("answer-no-option");
inline const QString kFewOptions = QStringLiteral("few-options");
inline const QString kManyOptions = QStringLiteral("many-options");
inline const QString kManyAnswers = QStringLiteral("many-answers");
inline const QString kBadPicture = QStringLiteral("bad-picture");
inline const QString kDuplicate = QStringLiteral("duplicate");
inline const QString kOnServer = QStringLiteral("on-server");
// Pictures of the paper past its total of decoded pixels: not imported.
inline const QString kPictureBudget = QStringLiteral("picture-budget");
// A Word formula, turned into linear text: to be looked at.
inline const QString kFormula = QStringLiteral("formula");
// A formula object (MathType) whose picture could not be read: "[公式]" stands in its place.
inline const QString kFormulaObject = QStringLiteral("formula-object");
// An answer of an answer key that found no question of its number, or a question left
// without one while the paper has a key.
inline const QString kAnswerWithoutQuestion = QStringLiteral("answer-no-question");
} // namespace warning

// The Chinese name the window shows for a warning code.
QString warningText(const QString &code);

// A document as the reader takes it: its lines in order (a table row is one line, its cells
// joined by tabs) and its pictures. Every U+FFFC in the lines stands for the next picture, in
// order; a picture that could not be decoded is a null QImage.
struct PaperDocument
{
    QStringList lines;
    QList<QImage> pictures;
    // Per picture, when known: its part in the package ("word/media/image3.png") and why it is
    // null (a warning code: bad-picture, picture-budget, formula-object), empty when it is not.
    QStringList pictureNames;
    QStringList pictureFaults;
    // The lines (from 0) that hold a formula turned into text.
    QList<int> formulaLines;
};

// The place of a picture in the text.
inline constexpr QChar kPicturePlace = QChar(0xFFFC);

// One question of a paper, as recognised. Texts are trimmed, with CR LF between their lines, and
// hold the question as written (the submit's preparation happens when it is stored).
struct PaperQuestion
{
    QuestionType type = QuestionType::None;
    QString timu;
    std::array<QString, 6> options; // SA … SF
    QStringList extraOptions; // G and beyond, never stored: warned about
    QString answer;
    QString why0;
    // JPEG bytes per slot (QJPG, AJPG … FJPG, WJPG); several pictures in one place are stacked
    // into one picture. A null array: no picture there.
    std::array<QByteArray, 8> pictures;
    int pictureCount = 0;
    int firstLine = 0; // source lines, from 1
    int lastLine = 0;
    QString number; // the question number as written ("3"), empty when none
    QString source; // the source lines, as read
    QStringList warnings; // codes of namespace warning
    QString nearDuplicateOf; // the other question a near-duplicate or answer-conflict names
    // What a warning is about, in words, where a code alone cannot say it ("第 3 行的图片
    // word/media/image1.png 超出……").
    QStringList notes;
};
