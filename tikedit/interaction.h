#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Everything logic needs from the person at the screen: messages, questions, the caption that
// shows progress, the beep, the file, colour and font pickers and the browser. Windows pass the
// Qt implementation bound to themselves; tests pass a scripted one that records every call and
// answers from a queue. Logic never opens a dialog any other way.
class Interaction
{
public:
    enum class Answer { Yes, No, Cancel };

    enum class FileMode { Open, Save };

    // A colour as 0xRRGGBB, so logic without the GUI module can carry it.
    using Rgb = unsigned int;

    // A chosen font, as plain values for the same reason.
    struct FontChoice
    {
        QString family;
        double pointSize = 9.0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
    };

    virtual ~Interaction() = default;

    // A message with an OK button. An empty title means the application title.
    virtual void inform(const QString &text, const QString &title = {}) = 0;
    // A question with Yes and No buttons; true for Yes.
    virtual bool askYesNo(const QString &text, const QString &title = {}) = 0;
    // A question with Yes, No and Cancel buttons.
    virtual Answer askYesNoCancel(const QString &text, const QString &title = {}) = 0;
    // The caption of the window the logic works for; long passes show their progress here.
    virtual void caption(const QString &text) = 0;
    // The system beep.
    virtual void beep() = 0;
    // A file path chosen by the user, std::nullopt when cancelled. filter is in the
    // "Pictures (*.jpg *.bmp)" form, several separated by ";;".
    virtual std::optional<QString> pickFile(
        FileMode mode, const QString &title, const QString &startPath, const QString &filter)
        = 0;
    // A colour chosen by the user, std::nullopt when cancelled.
    virtual std::optional<Rgb> pickColour(Rgb initial) = 0;
    // A font chosen by the user, std::nullopt when cancelled.
    virtual std::optional<FontChoice> pickFont(const FontChoice &initial) = 0;
    // Opens a web address in the user's browser; false when nothing could open it.
    virtual bool openUrl(const QString &url) = 0;
};
