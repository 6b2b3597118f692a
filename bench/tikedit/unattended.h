#pragma once

// The benchmarks' stand-in for a person at the dialogs.

#include "interaction/interaction.h"

#include <QTextStream>

#include <optional>

// Says Yes to yes/no questions and threeWay to three-way ones; warnings go to stderr, and so
// does every yes/no question when questions are unexpected.
class Unattended final : public Interaction
{
public:
    Unattended(Answer threeWay, bool questionsUnexpected)
        : m_threeWay(threeWay)
        , m_questionsUnexpected(questionsUnexpected)
    { }
    void inform(const QString &text, const QString &, Icon icon) override
    {
        if (icon == Icon::Warning)
            QTextStream(stderr) << text << Qt::endl;
    }
    bool confirm(const QString &, const QString &, Icon) override { return true; }
    bool askYesNo(const QString &text, const QString &) override
    {
        if (m_questionsUnexpected)
            QTextStream(stderr) << "unexpected question: " << text << Qt::endl;
        return true;
    }
    Answer askYesNoCancel(const QString &, const QString &, Icon) override { return m_threeWay; }
    void caption(const QString &) override { }
    void beep() override { }
    std::optional<QString> pickFile(
        FileMode, const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QColor> pickColour(const QColor &) override { return std::nullopt; }
    std::optional<QFont> pickFont(const QFont &) override { return std::nullopt; }
    bool openUrl(const QString &) override { return false; }
    bool startProgram(const QString &, const QStringList &) override { return false; }

private:
    Answer m_threeWay;
    bool m_questionsUnexpected;
};
