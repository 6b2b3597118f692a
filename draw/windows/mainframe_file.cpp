// The file menu and the toolbar's new, open, save and undo.
#include "canvas/file_commands.h"
#include "mainframe.h"

#include <QCloseEvent>
#include <QCoreApplication>

void MainFrame::newCanvas(NewVersion version)
{
    if (newPicture(m_canvas, m_history, *m_interaction, version) == NewOutcome::Cleared)
        followCanvasSize();
}

void MainFrame::openFile()
{
    if (const auto path = askPictureToOpen(*m_interaction))
        openPath(*path);
}

bool MainFrame::openPath(const QString &path)
{
    if (!openPicture(m_canvas, *m_interaction, path))
        return false;
    // The canvas takes the picture's size, so the side panel follows it.
    followCanvasSize();
    return true;
}

void MainFrame::saveFile()
{
    savePicture(m_canvas, *m_interaction);
}

void MainFrame::closeEvent(QCloseEvent *event)
{
    // Windows that are still open (text, components) must not keep the program alive.
    event->accept();
    QCoreApplication::quit();
}
