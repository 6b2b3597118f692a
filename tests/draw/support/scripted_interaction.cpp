#include "scripted_interaction.h"

#include <QTest>

namespace {

const char *kindName(ScriptedInteraction::Kind kind)
{
    switch (kind) {
    case ScriptedInteraction::Kind::Inform:
        return "message";
    case ScriptedInteraction::Kind::Confirm:
        return "OK/Cancel question";
    case ScriptedInteraction::Kind::YesNoCancel:
        return "Yes/No/Cancel question";
    case ScriptedInteraction::Kind::OpenFile:
        return "open dialog";
    case ScriptedInteraction::Kind::SaveFile:
        return "save dialog";
    case ScriptedInteraction::Kind::Colour:
        return "colour dialog";
    case ScriptedInteraction::Kind::Font:
        return "font dialog";
    }
    return "dialog";
}

} // namespace

std::optional<ScriptedInteraction::Reply> ScriptedInteraction::take(
    Kind kind, const QString &title, const QString &text, Icon icon)
{
    m_shown.append({ kind, title, text, icon });
    if (m_queue.empty() || m_queue.front().kind != kind) {
        const QString expected = m_queue.empty()
            ? QStringLiteral("nothing")
            : QString::fromLatin1(kindName(m_queue.front().kind));
        QTest::qFail(
            qPrintable(QStringLiteral("unexpected %1 \"%2\" / \"%3\" (expected %4)")
                           .arg(QString::fromLatin1(kindName(kind)), title, text, expected)),
            __FILE__, __LINE__);
        return std::nullopt;
    }
    Reply reply = m_queue.front().reply;
    m_queue.pop_front();
    return reply;
}

void ScriptedInteraction::inform(const QString &title, const QString &text, Icon icon)
{
    take(Kind::Inform, title, text, icon);
}

bool ScriptedInteraction::confirm(const QString &title, const QString &text, Icon icon)
{
    const auto reply = take(Kind::Confirm, title, text, icon);
    return reply && std::get<bool>(*reply);
}

Interaction::Answer ScriptedInteraction::askYesNoCancel(
    const QString &title, const QString &text, Icon icon)
{
    const auto reply = take(Kind::YesNoCancel, title, text, icon);
    return reply ? std::get<Answer>(*reply) : Answer::Cancel;
}

std::optional<QString> ScriptedInteraction::pickOpenFile(const QString &filter)
{
    const auto reply = take(Kind::OpenFile, QString(), filter, Icon::Information);
    return reply ? std::get<std::optional<QString>>(*reply) : std::nullopt;
}

std::optional<QString> ScriptedInteraction::pickSaveFile(const QString &filter)
{
    const auto reply = take(Kind::SaveFile, QString(), filter, Icon::Information);
    return reply ? std::get<std::optional<QString>>(*reply) : std::nullopt;
}

std::optional<QColor> ScriptedInteraction::pickColour(const QColor &initial)
{
    const auto reply = take(Kind::Colour, QString(), initial.name(), Icon::Information);
    return reply ? std::get<std::optional<QColor>>(*reply) : std::nullopt;
}

std::optional<QFont> ScriptedInteraction::pickFont(const QFont &initial)
{
    const auto reply = take(Kind::Font, QString(), initial.toString(), Icon::Information);
    return reply ? std::get<std::optional<QFont>>(*reply) : std::nullopt;
}
