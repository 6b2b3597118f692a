#include "qt_interaction.h"

#include "file_list_model.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QUrl>

namespace {

QMessageBox::Icon boxIcon(Interaction::Icon icon)
{
    return icon == Interaction::Icon::Warning ? QMessageBox::Warning : QMessageBox::Information;
}

QString titleOr(const QString &title)
{
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

int runBox(QWidget *window, QMessageBox::Icon icon, const QString &text, const QString &title,
    QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, titleOr(title), text, buttons, window);
    return box.exec();
}

} // namespace

void QtInteraction::inform(const QString &text, const QString &title, Icon icon)
{
    runBox(m_window, boxIcon(icon), text, title, QMessageBox::Ok);
}

bool QtInteraction::confirm(const QString &text, const QString &title, Icon icon)
{
    return runBox(m_window, boxIcon(icon), text, title, QMessageBox::Ok | QMessageBox::Cancel)
        == QMessageBox::Ok;
}

bool QtInteraction::askYesNo(const QString &text, const QString &title)
{
    return runBox(m_window, QMessageBox::Question, text, title, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

Interaction::Answer QtInteraction::askYesNoCancel(
    const QString &text, const QString &title, Icon icon)
{
    switch (runBox(m_window, boxIcon(icon), text, title,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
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
    FileMode mode, const QString &filter, const QString &title, const QString &startPath)
{
    QFileDialog dialog(m_window, title, startPath, filter);
    dialog.setAcceptMode(
        mode == FileMode::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(mode == FileMode::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // A save replaces the chosen file without a question: the save commands promise that.
    if (mode == FileMode::Save)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setProxyModel(new FileListModel(&dialog));
    // Qt's own size leaves every column of the list cut.
    QSize size(860, 520);
    if (const QScreen *screen = m_window ? m_window->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    dialog.resize(size);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QColor> QtInteraction::pickColour(const QColor &initial)
{
    const QColor colour = QColorDialog::getColor(initial, m_window);
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

std::optional<QFont> QtInteraction::pickFont(const QFont &initial)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, m_window);
    if (!ok)
        return std::nullopt;
    return font;
}

bool QtInteraction::openUrl(const QString &url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

bool QtInteraction::startProgram(const QString &path, const QStringList &arguments)
{
    return QProcess::startDetached(path, arguments);
}

Interaction *interactionFor(QWidget *window, Interaction *given, std::unique_ptr<Interaction> &own)
{
    if (given)
        return given;
    own = std::make_unique<QtInteraction>(window);
    return own.get();
}
