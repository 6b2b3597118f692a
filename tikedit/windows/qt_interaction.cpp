#include "qt_interaction.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QUrl>

QString QtInteraction::titleOr(const QString &title) const
{
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

void QtInteraction::inform(const QString &text, const QString &title)
{
    QMessageBox::information(m_window, titleOr(title), text);
}

bool QtInteraction::askYesNo(const QString &text, const QString &title)
{
    return QMessageBox::question(
               m_window, titleOr(title), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

Interaction::Answer QtInteraction::askYesNoCancel(const QString &text, const QString &title)
{
    switch (QMessageBox::question(m_window, titleOr(title), text,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

void QtInteraction::caption(const QString &text)
{
    if (m_window)
        m_window->setWindowTitle(text);
}

void QtInteraction::beep()
{
    QApplication::beep();
}

std::optional<QString> QtInteraction::pickFile(
    FileMode mode, const QString &title, const QString &startPath, const QString &filter)
{
    const QString path = mode == FileMode::Open
        ? QFileDialog::getOpenFileName(m_window, title, startPath, filter)
        : QFileDialog::getSaveFileName(m_window, title, startPath, filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<Interaction::Rgb> QtInteraction::pickColour(Rgb initial)
{
    const QColor colour = QColorDialog::getColor(QColor::fromRgb(initial), m_window);
    if (!colour.isValid())
        return std::nullopt;
    return colour.rgb() & 0xFFFFFFu;
}

std::optional<Interaction::FontChoice> QtInteraction::pickFont(const FontChoice &initial)
{
    QFont start(initial.family);
    start.setPointSizeF(initial.pointSize);
    start.setBold(initial.bold);
    start.setItalic(initial.italic);
    start.setUnderline(initial.underline);
    start.setStrikeOut(initial.strikeOut);
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, start, m_window);
    if (!ok)
        return std::nullopt;
    return FontChoice { font.family(), font.pointSizeF(), font.bold(), font.italic(),
        font.underline(), font.strikeOut() };
}

bool QtInteraction::openUrl(const QString &url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

Interaction *interactionFor(QWidget *window, Interaction *given, std::unique_ptr<Interaction> &own)
{
    if (given)
        return given;
    own = std::make_unique<QtInteraction>(window);
    return own.get();
}
