#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

// Everything logic needs from the person at the screen, in both programs: messages, questions,
// the caption that shows progress, the beep, the file, colour and font pickers, the browser and
// starting another program. Windows pass the Qt implementation bound to themselves
// (common/widgets/qt_interaction.h); tests pass the scripted one (tests/support), which expects
// every dialog in advance and fails the running test on any other. Logic never opens a dialog,
// a browser or a program any other way.
//
// Every verb takes the message text first; an empty title means the program's own title.
class Interaction
{
public:
    enum class Answer { Yes, No, Cancel };
    enum class Icon { Information, Warning };
    enum class FileMode { Open, Save };

    virtual ~Interaction() = default;

    // A message with an OK button.
    virtual void inform(
        const QString &text, const QString &title = {}, Icon icon = Icon::Information)
        = 0;
    // OK and Cancel; true for OK.
    virtual bool confirm(
        const QString &text, const QString &title = {}, Icon icon = Icon::Information)
        = 0;
    // Yes and No; true for Yes.
    virtual bool askYesNo(const QString &text, const QString &title = {}) = 0;
    // Yes, No and Cancel; closing the box counts as Cancel.
    virtual Answer askYesNoCancel(
        const QString &text, const QString &title = {}, Icon icon = Icon::Information)
        = 0;
    // The caption of the window the logic works for; long passes show their progress here.
    virtual void caption(const QString &text) = 0;
    // The system beep.
    virtual void beep() = 0;
    // A file chosen by the user, nothing when cancelled. filter is in Qt's form,
    // "Pictures (*.jpg *.bmp);;All files (*)", and its first entry is preselected.
    virtual std::optional<QString> pickFile(FileMode mode, const QString &filter,
        const QString &title = {}, const QString &startPath = {})
        = 0;
    // Nothing when the user cancels.
    virtual std::optional<QColor> pickColour(const QColor &initial) = 0;
    virtual std::optional<QFont> pickFont(const QFont &initial) = 0;
    // Opens a web address in the user's browser; false when nothing could open it.
    virtual bool openUrl(const QString &url) = 0;
    // Starts a program detached from this one; false when it could not be started.
    virtual bool startProgram(const QString &path, const QStringList &arguments = {}) = 0;
};
