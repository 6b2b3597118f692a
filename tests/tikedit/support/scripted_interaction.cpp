#include "scripted_interaction.h"

#include <QTest>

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
    m_unexpected.clear();
    m_beeps = 0;
}

template <typename T>
std::optional<T> ScriptedInteraction::take(Kind kind, const QString &text, const QString &title)
{
    m_dialogs.append({ kind, text, title });
    if (!m_answers.isEmpty() && std::holds_alternative<T>(m_answers.head()))
        return std::get<T>(m_answers.dequeue());
    m_unexpected.append(text);
    QTest::qFail(qPrintable(QStringLiteral("unexpected dialog: %1 | %2").arg(title, text)),
        __FILE__, __LINE__);
    return std::nullopt;
}

void ScriptedInteraction::inform(const QString &text, const QString &title)
{
    m_dialogs.append({ Kind::Inform, text, title });
}

bool ScriptedInteraction::askYesNo(const QString &text, const QString &title)
{
    return take<Answer>(Kind::YesNo, text, title).value_or(Answer::No) == Answer::Yes;
}

Interaction::Answer ScriptedInteraction::askYesNoCancel(const QString &text, const QString &title)
{
    return take<Answer>(Kind::YesNoCancel, text, title).value_or(Answer::Cancel);
}

std::optional<QString> ScriptedInteraction::pickFile(
    FileMode, const QString &title, const QString &startPath, const QString &)
{
    return take<std::optional<QString>>(Kind::File, startPath, title).value_or(std::nullopt);
}

std::optional<Interaction::Rgb> ScriptedInteraction::pickColour(Rgb initial)
{
    return take<std::optional<Rgb>>(Kind::Colour, QString::number(initial, 16), {})
        .value_or(std::nullopt);
}

std::optional<Interaction::FontChoice> ScriptedInteraction::pickFont(const FontChoice &initial)
{
    return take<std::optional<FontChoice>>(Kind::Font, initial.family, {}).value_or(std::nullopt);
}

bool ScriptedInteraction::openUrl(const QString &url)
{
    m_urls.append(url);
    return m_browserAvailable;
}
