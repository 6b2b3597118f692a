#include "qt_interaction.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>

namespace {

QMessageBox::Icon boxIcon(Interaction::Icon icon)
{
    return icon == Interaction::Icon::Warning ? QMessageBox::Warning : QMessageBox::Information;
}

} // namespace

QString qtFileFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        // The label usually shows the patterns already; Qt needs them in brackets at the end.
        entries << (parts[i].contains(u'(') ? parts[i]
                                            : parts[i] + QStringLiteral(" (%1)").arg(patterns));
    }
    return entries.join(QStringLiteral(";;"));
}

void QtInteraction::inform(const QString &title, const QString &text, Icon icon)
{
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, m_parent);
    box.exec();
}

bool QtInteraction::confirm(const QString &title, const QString &text, Icon icon)
{
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok | QMessageBox::Cancel, m_parent);
    return box.exec() == QMessageBox::Ok;
}

Interaction::Answer QtInteraction::askYesNoCancel(
    const QString &title, const QString &text, Icon icon)
{
    QMessageBox box(boxIcon(icon), title, text,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_parent);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

std::optional<QString> QtInteraction::pickOpenFile(const QString &filter)
{
    const QString path
        = QFileDialog::getOpenFileName(m_parent, QString(), QString(), qtFileFilter(filter));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtInteraction::pickSaveFile(const QString &filter)
{
    // The file is replaced without a question, as the save command promises.
    const QString path = QFileDialog::getSaveFileName(m_parent, QString(), QString(),
        qtFileFilter(filter), nullptr, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QColor> QtInteraction::pickColour(const QColor &initial)
{
    const QColor colour = QColorDialog::getColor(initial, m_parent);
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

std::optional<QFont> QtInteraction::pickFont(const QFont &initial)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, m_parent);
    if (!ok)
        return std::nullopt;
    return font;
}
