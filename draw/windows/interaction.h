#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

// The one way draw's commands talk to the user: message boxes and the common dialogs. The
// main window passes QtInteraction (qt_interaction.h); tests pass a scripted one that answers
// from a queue and fails on a dialog it was not told to expect.
class Interaction
{
public:
    enum class Icon { Information, Warning };
    enum class Answer { Yes, No, Cancel };

    virtual ~Interaction() = default;

    // A message with an OK button.
    virtual void inform(const QString &title, const QString &text, Icon icon = Icon::Information)
        = 0;
    // OK and Cancel; true for OK.
    virtual bool confirm(const QString &title, const QString &text, Icon icon = Icon::Information)
        = 0;
    // Yes, No and Cancel; closing the box counts as Cancel.
    virtual Answer askYesNoCancel(
        const QString &title, const QString &text, Icon icon = Icon::Information)
        = 0;
    // File dialogs with a filter such as "All Files(*.*)|*.*|BMP Files(*.BMP)|*.BMP"; the first
    // entry is preselected. Nothing when the user cancels.
    virtual std::optional<QString> pickOpenFile(const QString &filter) = 0;
    virtual std::optional<QString> pickSaveFile(const QString &filter) = 0;
    // Nothing when the user cancels.
    virtual std::optional<QColor> pickColour(const QColor &initial) = 0;
    virtual std::optional<QFont> pickFont(const QFont &initial) = 0;
};
