#pragma once

#include "windows/interaction.h"

#include <QList>
#include <QString>
#include <deque>
#include <variant>

// Answers draw's dialogs from a queue, in order, and records what was shown. A dialog that
// was not queued, or not of the queued kind, fails the running test and is answered with
// "cancel", so nothing hangs.
class ScriptedInteraction : public Interaction
{
public:
    enum class Kind { Inform, Confirm, YesNoCancel, OpenFile, SaveFile, Colour, Font };
    struct Shown
    {
        Kind kind;
        QString title;
        QString text;
        Icon icon;
    };

    void expectInform() { m_queue.push_back({ Kind::Inform, {} }); }
    void expectConfirm(bool ok) { m_queue.push_back({ Kind::Confirm, ok }); }
    void expectYesNoCancel(Answer answer) { m_queue.push_back({ Kind::YesNoCancel, answer }); }
    void expectOpenFile(std::optional<QString> path)
    {
        m_queue.push_back({ Kind::OpenFile, path });
    }
    void expectSaveFile(std::optional<QString> path)
    {
        m_queue.push_back({ Kind::SaveFile, path });
    }
    void expectColour(std::optional<QColor> colour) { m_queue.push_back({ Kind::Colour, colour }); }
    void expectFont(std::optional<QFont> font) { m_queue.push_back({ Kind::Font, font }); }

    // Everything shown so far, oldest first.
    const QList<Shown> &shown() const { return m_shown; }
    // True when every queued answer was used.
    bool allAnswered() const { return m_queue.empty(); }

    void inform(const QString &title, const QString &text, Icon icon) override;
    bool confirm(const QString &title, const QString &text, Icon icon) override;
    Answer askYesNoCancel(const QString &title, const QString &text, Icon icon) override;
    std::optional<QString> pickOpenFile(const QString &filter) override;
    std::optional<QString> pickSaveFile(const QString &filter) override;
    std::optional<QColor> pickColour(const QColor &initial) override;
    std::optional<QFont> pickFont(const QFont &initial) override;

private:
    using Reply = std::variant<std::monostate, bool, Answer, std::optional<QString>,
        std::optional<QColor>, std::optional<QFont>>;
    struct Entry
    {
        Kind kind;
        Reply reply;
    };

    // The queued reply for a dialog of `kind`, or nothing after failing the test.
    std::optional<Reply> take(Kind kind, const QString &title, const QString &text, Icon icon);

    std::deque<Entry> m_queue;
    QList<Shown> m_shown;
};
