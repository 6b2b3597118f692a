#pragma once

#include "interaction.h"

#include <QPointer>
#include <QWidget>

#include <memory>

// The Interaction of a window: modal message boxes owned by it, its title as the caption.
class QtInteraction final : public Interaction
{
public:
    explicit QtInteraction(QWidget *window)
        : m_window(window)
    { }

    void inform(const QString &text, const QString &title = {}) override;
    bool askYesNo(const QString &text, const QString &title = {}) override;
    Answer askYesNoCancel(const QString &text, const QString &title = {}) override;
    void caption(const QString &text) override;
    void beep() override;
    std::optional<QString> pickFile(FileMode mode, const QString &title, const QString &startPath,
        const QString &filter) override;
    std::optional<Rgb> pickColour(Rgb initial) override;
    std::optional<FontChoice> pickFont(const FontChoice &initial) override;
    bool openUrl(const QString &url) override;

private:
    QString titleOr(const QString &title) const;

    QPointer<QWidget> m_window;
};

// The interaction a window talks through: given when not null, else a QtInteraction bound to the
// window, kept in own for the window's life.
Interaction *interactionFor(QWidget *window, Interaction *given, std::unique_ptr<Interaction> &own);
