#pragma once

#include "interaction/interaction.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <utility>
#include <variant>

// The Interaction of both programs' tests. Every dialog must be expected, in order: a dialog
// that was not queued, or not of the kind queued next, fails the running test and is answered
// as if cancelled, so nothing hangs. Captions, beeps, opened addresses and started programs are
// recorded without being expected.
//
//     ScriptedInteraction ui;
//     ui.expectYesNo(true);   // the question "是否继续？" is answered 是
//     ui.expectInform();      // then one message
//     runCommand(ui);
//     QCOMPARE(ui.lastMessage(), u"成功添加题目"_s);
//     QVERIFY(ui.allAnswered());
class ScriptedInteraction final : public Interaction
{
public:
    enum class Kind { Inform, Confirm, YesNo, YesNoCancel, File, Colour, Font };

    struct Dialog
    {
        Kind kind;
        QString text;
        QString title;
        Icon icon = Icon::Information;
    };

    struct StartedProgram
    {
        QString path;
        QStringList arguments;
    };

    void expectInform(int count = 1);
    void expectConfirm(bool ok) { expect(Kind::Confirm, ok); }
    void expectYesNo(bool yes) { expect(Kind::YesNo, yes); }
    void expectYesNoCancel(Answer answer) { expect(Kind::YesNoCancel, answer); }
    void expectFile(std::optional<QString> path) { expect(Kind::File, std::move(path)); }
    void expectColour(std::optional<QColor> colour) { expect(Kind::Colour, colour); }
    void expectFont(std::optional<QFont> font) { expect(Kind::Font, std::move(font)); }
    // Whether openUrl finds a browser and startProgram starts (both do unless told otherwise).
    void setBrowserAvailable(bool available) { m_browserAvailable = available; }
    void setProgramsStart(bool start) { m_programsStart = start; }

    // Every dialog shown, in order.
    const QList<Dialog> &dialogs() const { return m_dialogs; }
    // The texts of the OK messages, in order, and the last one (empty when none).
    QStringList messages() const;
    QString lastMessage() const;
    const QStringList &captions() const { return m_captions; }
    QString lastCaption() const { return m_captions.value(m_captions.size() - 1); }
    int beeps() const { return m_beeps; }
    const QStringList &openedUrls() const { return m_urls; }
    const QList<StartedProgram> &startedPrograms() const { return m_programs; }
    // Dialogs that met no fitting expectation (each also failed the running test).
    const QStringList &unexpected() const { return m_unexpected; }
    // True when every expected dialog was shown.
    bool allAnswered() const { return m_queue.empty(); }
    int pendingAnswers() const { return int(m_queue.size()); }
    // Forgets everything recorded; the expectations stay.
    void clearRecord();

    void inform(
        const QString &text, const QString &title = {}, Icon icon = Icon::Information) override;
    bool confirm(
        const QString &text, const QString &title = {}, Icon icon = Icon::Information) override;
    bool askYesNo(const QString &text, const QString &title = {}) override;
    Answer askYesNoCancel(
        const QString &text, const QString &title = {}, Icon icon = Icon::Information) override;
    void caption(const QString &text) override { m_captions.append(text); }
    void beep() override { ++m_beeps; }
    std::optional<QString> pickFile(FileMode mode, const QString &filter, const QString &title = {},
        const QString &startPath = {}) override;
    std::optional<QColor> pickColour(const QColor &initial) override;
    std::optional<QFont> pickFont(const QFont &initial) override;
    bool openUrl(const QString &url) override;
    bool startProgram(const QString &path, const QStringList &arguments = {}) override;

private:
    using Reply = std::variant<std::monostate, bool, Answer, std::optional<QString>,
        std::optional<QColor>, std::optional<QFont>>;
    struct Expected
    {
        Kind kind;
        Reply reply;
    };

    // Out of line: GCC 12 takes a reply moved into the queue inline for one read uninitialised.
    void expect(Kind kind, Reply reply);
    // The queued reply for a dialog of `kind`, or nothing after failing the test.
    std::optional<Reply> take(Kind kind, const QString &text, const QString &title, Icon icon);

    std::deque<Expected> m_queue;
    QList<Dialog> m_dialogs;
    QStringList m_captions;
    QStringList m_urls;
    QList<StartedProgram> m_programs;
    QStringList m_unexpected;
    int m_beeps = 0;
    bool m_browserAvailable = true;
    bool m_programsStart = true;
};
