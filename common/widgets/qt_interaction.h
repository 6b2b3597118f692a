#pragma once

#include "interaction/interaction.h"

#include <QPointer>
#include <QWidget>

#include <memory>

// The Interaction of a window: modal message boxes and standard dialogs owned by it, its title
// as the caption, the desktop's browser and detached processes.
class QtInteraction final : public Interaction
{
public:
    explicit QtInteraction(QWidget *window)
        : m_window(window)
    { }

    void inform(
        const QString &text, const QString &title = {}, Icon icon = Icon::Information) override;
    bool confirm(
        const QString &text, const QString &title = {}, Icon icon = Icon::Information) override;
    bool askYesNo(const QString &text, const QString &title = {}) override;
    Answer askYesNoCancel(
        const QString &text, const QString &title = {}, Icon icon = Icon::Information) override;
    void caption(const QString &text) override;
    void beep() override;
    std::optional<QString> pickFile(FileMode mode, const QString &filter, const QString &title = {},
        const QString &startPath = {}) override;
    std::optional<QColor> pickColour(const QColor &initial) override;
    std::optional<QFont> pickFont(const QFont &initial) override;
    bool openUrl(const QString &url) override;
    bool startProgram(const QString &path, const QStringList &arguments = {}) override;

private:
    QPointer<QWidget> m_window;
};

// The interaction a window talks through: given when not null, else a QtInteraction bound to the
// window, kept in own for the window's life.
Interaction *interactionFor(QWidget *window, Interaction *given, std::unique_ptr<Interaction> &own);
