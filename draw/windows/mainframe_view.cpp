// The look menu, the zoom panel, the maximised-window rule and the hidden display mode.
#include "backdrop_widget.h"
#include "canvas/canvas_size.h"
#include "canvas/side_panel.h"
#include "canvas/twips.h"
#include "canvas_widget.h"
#include "draw_resources.h"
#include "interaction/interaction.h"
#include "mainframe.h"
#include "palette_widget.h"
#include "swatch_widget.h"
#include "zoom_view_widget.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace {

void flipCheck(QMainWindow *window, const char *name, bool visible)
{
    if (QAction *action = window->findChild<QAction *>(QString::fromLatin1(name)))
        action->setChecked(visible);
}

} // namespace

void MainFrame::toggleColourBox()
{
    m_palette->setVisible(!m_palette->isVisibleTo(m_area));
    flipCheck(this, "color_box", m_palette->isVisibleTo(m_area));
}

void MainFrame::toggleToolBox()
{
    m_toolbar2->setVisible(!m_toolbar2->isVisibleTo(m_coolBar));
    flipCheck(this, "tool_box", m_toolbar2->isVisibleTo(m_coolBar));
}

void MainFrame::toggleStatusBar()
{
    statusBar()->setVisible(!statusBar()->isVisibleTo(this));
    flipCheck(this, "status", statusBar()->isVisibleTo(this));
}

void MainFrame::zoom(bool enlarge, double factor)
{
    if (enlarge)
        m_zoom.enlarge(m_canvas, factor);
    else
        m_zoom.shrink(m_canvas, factor);
    m_zoomWidget->setImage(m_zoom.image());
    m_canvasWidget->hide();
    m_zoomWidget->move(m_canvasWidget->pos());
    m_zoomWidget->show();
    updateAreaSize();
}

void MainFrame::applyZoom()
{
    if (m_zoom.shown())
        m_zoom.apply(m_canvas);
    m_canvasWidget->show();
    m_zoomWidget->hide();
    m_zoomPanel->hide();
}

void MainFrame::discardZoom()
{
    m_zoom.discard();
    m_canvasWidget->show();
    m_zoomWidget->hide();
    m_zoomPanel->hide();
}

void MainFrame::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (isMaximized())
        applyMaximisedRule();
}

void MainFrame::applyMaximisedRule()
{
    const QSize wanted = maximisedCanvasSize(pixelsToTwips(frameGeometry().size(), logicalDpiX()));
    if (!m_canvas.resize(wanted))
        m_interaction->inform(canvasTooLargeText(wanted), {}, Interaction::Icon::Warning);
    m_canvasWidget->followSurfaceSize();
    placeSidePanel(SidePanelMove::LeftColumnAndTops);
}

void MainFrame::enterHiddenMode()
{
    if (m_hiddenMode)
        return;
    m_hiddenMode = true;
    for (QWidget *widget : std::initializer_list<QWidget *> { m_canvasWidget, m_palette,
             m_swatchFrame, m_secondarySwatch, m_primarySwatch, m_widthFrame, m_toolbar1,
             m_toolbar2, m_coolBar, m_widths, statusBar() })
        widget->hide();
    menuBar()->hide();
    m_loveTimer.start();
    m_love->setStyleSheet(QStringLiteral("color: red; font-size: 18px; font-weight: bold;"));
    m_love->adjustSize();
    m_love->move(200, 248);
    m_love->show();
    m_love->raise();
    m_central->setPicture(landscapePicture());
}

void MainFrame::stepLoveLabel()
{
    if (m_loveDirection == 1) {
        m_love->move(m_love->x() - 5, m_love->y());
        if (m_love->x() <= 220)
            m_loveDirection = 2;
    } else {
        m_love->move(m_love->x() + 5, m_love->y());
        if (m_love->x() >= 320)
            m_loveDirection = 1;
    }
}
