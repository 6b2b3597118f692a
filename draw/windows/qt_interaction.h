#pragma once

#include "interaction.h"

class QWidget;

// Interaction over Qt's message boxes and standard dialogs, parented to a window.
class QtInteraction : public Interaction
{
public:
    explicit QtInteraction(QWidget *parent)
        : m_parent(parent)
    { }

    void inform(const QString &title, const QString &text, Icon icon) override;
    bool confirm(const QString &title, const QString &text, Icon icon) override;
    Answer askYesNoCancel(const QString &title, const QString &text, Icon icon) override;
    std::optional<QString> pickOpenFile(const QString &filter) override;
    std::optional<QString> pickSaveFile(const QString &filter) override;
    std::optional<QColor> pickColour(const QColor &initial) override;
    std::optional<QFont> pickFont(const QFont &initial) override;

private:
    QWidget *m_parent;
};

// "All Files(*.*)|*.*|BMP Files(*.BMP)|*.BMP" in the form Qt's file dialogs take:
// "All Files(*.*);;BMP Files(*.BMP)".
QString qtFileFilter(const QString &filter);
