#pragma once

#include "interaction.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <variant>

// An Interaction for tests: records every dialog, answers questions from a queue, and fails the
// running test (instead of hanging) when a question arrives that nothing was queued for.
class ScriptedInteraction final : public Interaction
{
public:
    enum class Kind { Inform, YesNo, YesNoCancel, File, Colour, Font };

    struct Dialog
    {
        Kind kind;
        QString text;
        QString title;
    };

    // Answers, consumed in order by the questions they fit.
    void queueYesNo(bool yes) { m_answers.enqueue(yes ? Answer::Yes : Answer::No); }
    void queueYesNoCancel(Answer answer) { m_answers.enqueue(answer); }
    void queueFile(std::optional<QString> path) { m_answers.enqueue(path); }
    void queueColour(std::optional<Rgb> colour) { m_answers.enqueue(colour); }
    void queueFont(std::optional<FontChoice> font) { m_answers.enqueue(font); }
    // Whether openUrl finds a browser (it does unless told otherwise).
    void setBrowserAvailable(bool available) { m_browserAvailable = available; }

    // Every dialog shown, in order.
    const QList<Dialog> &dialogs() const { return m_dialogs; }
    // The texts of the OK messages, in order.
    QStringList messages() const;
    // The last OK message, empty when none.
    QString lastMessage() const;
    // Captions set, in order.
    const QStringList &captions() const { return m_captions; }
    QString lastCaption() const { return m_captions.value(m_captions.size() - 1); }
    int beeps() const { return m_beeps; }
    const QStringList &openedUrls() const { return m_urls; }
    // Questions that met no queued answer (each also failed the running test).
    const QStringList &unexpected() const { return m_unexpected; }
    // Answers still waiting in the queue.
    int pendingAnswers() const { return int(m_answers.size()); }
    // Forgets everything recorded (the queue stays).
    void clearRecord();

    void inform(const QString &text, const QString &title = {}) override;
    bool askYesNo(const QString &text, const QString &title = {}) override;
    Answer askYesNoCancel(const QString &text, const QString &title = {}) override;
    void caption(const QString &text) override { m_captions.append(text); }
    void beep() override { ++m_beeps; }
    std::optional<QString> pickFile(FileMode mode, const QString &title, const QString &startPath,
        const QString &filter) override;
    std::optional<Rgb> pickColour(Rgb initial) override;
    std::optional<FontChoice> pickFont(const FontChoice &initial) override;
    bool openUrl(const QString &url) override;

private:
    using Queued = std::variant<Answer, std::optional<QString>, std::optional<Rgb>,
        std::optional<FontChoice>>;

    template <typename T>
    std::optional<T> take(Kind kind, const QString &text, const QString &title);

    QList<Dialog> m_dialogs;
    QQueue<Queued> m_answers;
    QStringList m_captions;
    QStringList m_urls;
    QStringList m_unexpected;
    int m_beeps = 0;
    bool m_browserAvailable = true;
};
