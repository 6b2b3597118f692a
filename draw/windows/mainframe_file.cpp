// The file menu and the toolbar's new, open, save and undo.
#include "canvas_widget.h"
#include "file_commands.h"
#include "mainframe.h"

#include <QCloseEvent>
#include <QCoreApplication>

void MainFrame::newFromMenu()
{
    afterNew(int(newPicture(m_canvas, m_history, *m_interaction, NewVersion::Menu)));
}

void MainFrame::newFromToolbar()
{
    afterNew(int(newPicture(m_canvas, m_history, *m_interaction, NewVersion::Toolbar)));
}

void MainFrame::afterNew(int outcome)
{
    if (NewOutcome(outcome) != NewOutcome::Cleared)
        return;
    m_canvasWidget->followSurfaceSize();
    placeSidePanel(false);
}

void MainFrame::openFile()
{
    if (!openPicture(m_canvas, *m_interaction))
        return;
    // The canvas takes the picture's size, so the side panel follows it.
    m_canvasWidget->followSurfaceSize();
    placeSidePanel(false);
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
