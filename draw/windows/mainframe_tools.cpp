// The tool box, the component stamp and the text and waveform windows.
#include "canvas/canvas_size.h"
#include "cli/command_line_info.h"
#include "device_window.h"
#include "interaction/interaction.h"
#include "intext_window.h"
#include "mainframe.h"
#include "wave_window.h"

#include <QActionGroup>
#include <QGroupBox>

namespace {

const QString kAboutTitle = QStringLiteral("关于绘图工具");

} // namespace

void MainFrame::chooseToolButton(Tool tool)
{
    m_tools.chooseTool(tool);
    if (tool == Tool::Zoom && !m_zoom.prepare(m_canvas)) {
        m_zoomPanel->hide();
        m_interaction->inform(canvasTooLargeText(m_canvas.size()), {}, Interaction::Icon::Warning);
    } else if (tool == Tool::Zoom) {
        m_zoomPanel->show();
        m_zoomPanel->raise();
    } else {
        m_zoomPanel->hide();
    }
    updateAreaSize();
}

void MainFrame::showComponentWindow()
{
    if (!m_device) {
        m_device = new DeviceWindow(this);
        connect(m_device, &DeviceWindow::armed, &m_tools, &ToolMachine::armStamp);
    }
    if (QAction *checked = m_toolGroup->checkedAction())
        checked->setChecked(false);
    m_device->show();
    m_device->raise();
    m_tools.chooseStamp();
}

void MainFrame::askForWaveform(QPointF at)
{
    if (!m_interaction->confirm(
            QStringLiteral("确定要在这里插入波形？"), QStringLiteral("波形插入对话框")))
        return;
    m_canvas.setCurrentPoint(at);
    m_wave->show();
    m_wave->raise();
}

void MainFrame::showTextWindow()
{
    if (!m_intext)
        m_intext = new IntextWindow(m_canvas, *m_interaction, this);
    m_intext->show();
    m_intext->raise();
    m_intext->activateWindow();
}

QString MainFrame::aboutText()
{
    return QStringLiteral("微型画图板  版本 %1\n\nQuelvo 题库编辑组 制作，供编辑试题插图使用")
        .arg(quelvoVersion());
}

void MainFrame::showAbout()
{
    m_interaction->inform(aboutText(), kAboutTitle);
}
