// The edit menu (canvas and image size, canvas move, the custom colour) and the clipboard.
#include "canvas/canvas_size.h"
#include "canvas/image_commands.h"
#include "interaction/interaction.h"
#include "mainframe.h"
#include "size_dialog.h"

#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>

void MainFrame::showCanvasDialog()
{
    if (!m_canvasDialog) {
        m_canvasDialog = new SizeDialog(SizeDialog::Kind::Canvas, m_canvas.size(), this);
        connect(m_canvasDialog, &SizeDialog::entered, this, &MainFrame::applyCanvasSize);
    }
    m_canvasDialog->show();
    m_canvasDialog->raise();
}

void MainFrame::showImageDialog()
{
    if (!m_imageDialog) {
        m_imageDialog = new SizeDialog(SizeDialog::Kind::Image, m_canvas.size(), this);
        connect(m_imageDialog, &SizeDialog::entered, this, &MainFrame::applyImageSize);
    }
    m_imageDialog->show();
    m_imageDialog->raise();
}

void MainFrame::applyCanvasSize(const SizeEntry &size)
{
    const QSize wanted(roundHalfEven(size.width), roundHalfEven(size.height));
    if (!m_canvas.resize(wanted))
        m_interaction->inform(canvasTooLargeText(wanted), {}, Interaction::Icon::Warning);
    followCanvasSize();
}

void MainFrame::applyImageSize(const SizeEntry &size)
{
    scaleImage(m_canvas, size.width, size.height);
}

void MainFrame::chooseMove()
{
    if (QAction *checked = m_toolGroup->checkedAction())
        checked->setChecked(false);
    m_tools.chooseMove();
}

void MainFrame::customColour()
{
    // Cancel keeps the colour.
    if (const auto colour = m_interaction->pickColour(m_tools.primaryColour()))
        m_tools.setPrimaryColour(*colour);
}

void MainFrame::cutSelection()
{
    m_tools.cut();
    shareClipboard();
}

void MainFrame::copySelection()
{
    m_tools.copy();
    shareClipboard();
}

void MainFrame::shareClipboard()
{
    // Before the first selection nothing was copied, and whatever another program put on the
    // system clipboard stays there.
    if (!m_tools.clipboard().isNull())
        QGuiApplication::clipboard()->setImage(m_tools.clipboard());
}
