#pragma once

#include "authoring/pasted_question_parser.h"

#include <QDateTime>
#include <QString>

#include <array>

// Which box a picture flag writes its marker into, and how.
enum class PictureMarker {
    Question, // timu := "题目如图" + date and time
    Option, // the option box := "如右图" + the next counter value
    Explanation, // why0 := "备注如图" + date and time
};

// One of the eight picture slots of the question windows: the controls (by object name), the
// capture file under sysimg/, the marker, the timu column the submit stores the file in and the
// slot's name in messages. Both
// question windows name their picture controls alike.
struct PictureSlot
{
    const char *flag; // check box "图片"
    const char *pathBox; // path of the file the submit stores
    const char *button; // capture button "截屏"
    const char *preview; // picture box
    const char *file; // capture file name inside sysimg/
    const char *textBox; // the box the marker goes into
    PictureMarker marker;
    const char *column; // timu column
    const char *name; // as messages name the slot
};

// Question, options A–F, explanation: the order in which the submit stores them.
inline constexpr std::array<PictureSlot, 8> kPictureSlots = { {
    { "timu1", "timu2", "timu2jpg", "QJPG", "qjpg.jpg", "timu", PictureMarker::Question, "QJPG",
        "题目图片" },
    { "AJPG1", "AJPG2", "a2jpg", "AJPG", "ajpg.jpg", "SA", PictureMarker::Option, "AJPG",
        "选项A图片" },
    { "BJPG1", "BJPG2", "b2jpg", "BJPG", "bjpg.jpg", "SB", PictureMarker::Option, "BJPG",
        "选项B图片" },
    { "CJPG1", "CJPG2", "c2jpg", "CJPG", "cjpg.jpg", "SC", PictureMarker::Option, "CJPG",
        "选项C图片" },
    { "DJPG1", "DJPG2", "d2jpg", "DJPG", "djpg.jpg", "SD", PictureMarker::Option, "DJPG",
        "选项D图片" },
    { "EJPG1", "EJPG2", "e2jpg", "EJPG", "ejpg.jpg", "SE", PictureMarker::Option, "EJPG",
        "选项E图片" },
    { "FJPG1", "FJPG2", "f2jpg", "FJPG", "fjpg.jpg", "SF", PictureMarker::Option, "FJPG",
        "选项F图片" },
    { "why1", "why2", "why2jpg", "WJPG", "wjpg.jpg", "why0", PictureMarker::Explanation, "WJPG",
        "备注图片" },
} };

inline constexpr int kQuestionPictureSlot = 0;
inline constexpr int kExplanationPictureSlot = 7;

// The folder of the capture files inside the home folder.
inline const QString kCaptureFolderName = QStringLiteral("sysimg");

// homeFolder/sysimg/<the slot's file>.
QString captureFilePath(const QString &homeFolder, const PictureSlot &slot);

// The date and time in the question and explanation markers, as a Chinese system writes its
// short date and long time: "2026/3/5 14:07:09".
QString markerTime(const QDateTime &now);

// The text of a slot's box after its flag became ticked. senum is the window's picture counter:
// an option marker uses senum + 1 and advances it (a wide counter, so a long run never wraps).
// The edit window appends "【题目如图 …】" to the question instead of replacing it.
QString pictureMarkerText(const PictureSlot &slot, const QString &boxText, int &senum,
    const QDateTime &now, PasteWindow window = PasteWindow::AddQuestion);

// The question picture's path as the submit looks it up: "()" becomes "（）", then every "（）"
// becomes "（   ）".
QString questionPicturePath(const QString &path);
