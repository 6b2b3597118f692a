#include "scripted_interaction.h"

#include <QTest>

namespace {

QString kindName(ScriptedInteraction::Kind kind)
{
    switch (kind) {
    case ScriptedInteraction::Kind::Inform:
        return QStringLiteral("message");
    case ScriptedInteraction::Kind::Confirm:
        return QStringLiteral("OK/Cancel question");
    case ScriptedInteraction::Kind::YesNo:
        return QStringLiteral("Yes/No question");
    case ScriptedInteraction::Kind::YesNoCancel:
        return QStringLiteral("Yes/No/Cancel question");
    case ScriptedInteraction::Kind::File:
        return QStringLiteral("file dialog");
    case ScriptedInteraction::Kind::Colour:
        return QStringLiteral("colour dialog");
    case ScriptedInteraction::Kind::Font:
        return QStringLiteral("font dialog");
    }
    return QStringLiteral("dialog");
}

} // namespace

void ScriptedInteraction::expectInform(int count)
{
    for (int i = 0; i < count; ++i)
        expect(Kind::Inform, std::monostate());
}

void ScriptedInteraction::expect(Kind kind, Reply reply)
{
    m_queue.push_back({ kind, std::move(reply) });
}

QStringList ScriptedInteraction::messages() const
{
    QStringList texts;
    for (const Dialog &dialog : m_dialogs) {
        if (dialog.kind == Kind::Inform)
            texts.append(dialog.text);
    }
    return texts;
}

QString ScriptedInteraction::lastMessage() const
{
    const QStringList texts = messages();
    return texts.isEmpty() ? QString() : texts.last();
}

void ScriptedInteraction::clearRecord()
{
    m_dialogs.clear();
    m_captions.clear();
    m_urls.clear();
    m_programs.clear();
    m_unexpected.clear();
    m_beeps = 0;
}

std::optional<ScriptedInteraction::Reply> ScriptedInteraction::take(
    Kind kind, const QString &text, const QString &title, Icon icon)
{
    m_dialogs.append({ kind, text, title, icon });
    if (m_queue.empty() || m_queue.front().kind != kind) {
        const QString expected
            = m_queue.empty() ? QStringLiteral("nothing") : kindName(m_queue.front().kind);
        m_unexpected.append(text);
        QTest::qFail(qPrintable(QStringLiteral("unexpected %1 \"%2\" / \"%3\" (expected %4)")
                                    .arg(kindName(kind), title, text, expected)),
            __FILE__, __LINE__);
        return std::nullopt;
    }
    Reply reply = m_queue.front().reply;
    m_queue.pop_front();
    return reply;
}

void ScriptedInteraction::inform(const QString &text, const QString &title, Icon icon)
{
    take(Kind::Inform, text, title, icon);
}

bool ScriptedInteraction::confirm(const QString &text, const QString &title, Icon icon)
{
    const auto reply = take(Kind::Confirm, text, title, icon);
    return reply && std::get<bool>(*reply);
}

bool ScriptedInteraction::askYesNo(const QString &text, const QString &title)
{
    const auto reply = take(Kind::YesNo, text, title, Icon::Information);
    return reply && std::get<bool>(*reply);
}

Interaction::Answer ScriptedInteraction::askYesNoCancel(
    const QString &text, const QString &title, Icon icon)
{
    const auto reply = take(Kind::YesNoCancel, text, title, icon);
    return reply ? std::get<Answer>(*reply) : Answer::Cancel;
}

std::optional<QString> ScriptedInteraction::pickFile(
    FileMode, const QString &filter, const QString &title, const QString &)
{
    const auto reply = take(Kind::File, filter, title, Icon::Information);
    return reply ? std::get<std::optional<QString>>(*reply) : std::nullopt;
}

std::optional<QColor> ScriptedInteraction::pickColour(const QColor &initial)
{
    const auto reply = take(Kind::Colour, initial.name(), {}, Icon::Information);
    return reply ? std::get<std::optional<QColor>>(*reply) : std::nullopt;
}

std::optional<QFont> ScriptedInteraction::pickFont(const QFont &initial)
{
    const auto reply = take(Kind::Font, initial.toString(), {}, Icon::Information);
    return reply ? std::get<std::optional<QFont>>(*reply) : std::nullopt;
}

bool ScriptedInteraction::openUrl(const QString &url)
{
    m_urls.append(url);
    return m_browserAvailable;
}

bool ScriptedInteraction::startProgram(const QString &path, const QStringList &arguments)
{
    m_programs.append({ path, arguments });
    return m_programsStart;
}
