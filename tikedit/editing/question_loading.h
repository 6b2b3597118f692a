#pragma once

#include "authoring/editing_aids.h"
#include "data/question_type.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QTime>

#include <array>
#include <optional>

class Interaction;
struct RunVariables;
struct Settings;

// The timu columns of options A–F.
inline constexpr std::array<const char *, 6> kOptionColumns
    = { "SA", "SB", "SC", "SD", "SE", "SF" };

// What the edit window shows and holds right after it opens, before the question is read.
struct EditOpening
{
    QString why0save; // "【案例分析题】"
    int senum = 0; // the seconds of the opening time
    QString databaseIndicator; // Label1
    bool administrator = false; // Command2, Command3 and Command4 shown
    QString caption; // "编辑题目:sid:" + sid + "/本地库id:/顺序号id2:（题目序号）"
};

EditOpening editWindowOpening(const RunVariables &run, const QString &sid, const QTime &now);

// The local id of the question to edit, from the run's sid; std::nullopt when the text is not a
// whole number (empty before the first submit).
std::optional<qint64> editedQuestionId(const QString &sid);

// The message for a sid that names no question.
QString invalidSidMessage(const QString &sid);

// The stored question as the edit window shows it.
struct LoadedQuestion
{
    // The type box to tick: 单选题 for an empty Qtype, std::nullopt for a text that is none of
    // the five (the boxes stay as designed).
    std::optional<QuestionType> type;
    EditableBoxes boxes; // NULL columns as empty texts
    std::array<QByteArray, 8> pictures; // in the order of kPictureSlots; null for NULL columns
    // The server twin's id (the local sid column) when it holds one.
    std::optional<qint64> serverTwin;
    // What names the question apart from its edited boxes: its bank and who added it.
    QString bank;
    QString adder;
};

// Reads the local row of sid once, pictures included. std::nullopt when there is no such row
// (silently: the window keeps its design texts) and when sid is not a number or the database
// fails (both reported through interaction).
std::optional<LoadedQuestion> loadQuestion(
    const Settings &settings, const QString &sid, Interaction &interaction);

// A picture written to its capture file, to be shown at its own size.
struct ShownPicture
{
    int slot = 0; // index into kPictureSlots
    QImage picture;
};

// The picture step of the opening: when a box of the loaded question carries a picture marker,
// each stored picture whose box carries its marker ("备注如图" in why0, "题目如图" in timu,
// "如右图" in an option) is written to its capture file under homeFolder/sysimg (folder made
// when missing; the file holds exactly the stored bytes and is replaced only when written
// whole). Failures to write or to decode are reported together; the pictures that could be
// shown are returned.
QList<ShownPicture> writeLoadedPictures(
    const QString &homeFolder, const LoadedQuestion &question, Interaction &interaction);
