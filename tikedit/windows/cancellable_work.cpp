#include "cancellable_work.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>

#include <utility>

CancellableWork::CancellableWork(
    QPushButton *cancelButton, QProgressBar *bar, QList<QWidget *> controls)
    : m_cancelButton(cancelButton)
    , m_bar(bar)
    , m_controls(std::move(controls))
{
    QObject::connect(
        cancelButton, &QPushButton::clicked, cancelButton, [this] { m_cancel = true; });
}

void CancellableWork::setRunning(bool running)
{
    m_running = running;
    m_cancel = false;
    for (QWidget *control : std::as_const(m_controls))
        control->setEnabled(!running);
    m_cancelButton->setEnabled(running);
    if (running) {
        m_bar->setRange(0, 0);
        m_bar->setValue(0);
    } else if (m_bar->maximum() == 0) {
        // Work that ended before its first count must not leave the bar looking busy.
        m_bar->setRange(0, 1000);
        m_bar->setValue(0);
    }
}

void CancellableWork::finish(bool completed)
{
    setRunning(false);
    if (completed) {
        m_bar->setRange(0, 1000);
        m_bar->setValue(1000);
    }
}

bool CancellableWork::askToStop()
{
    if (m_running)
        m_cancel = true;
    return m_running;
}

bool CancellableWork::showCount(qint64 done, qint64 total)
{
    if (total > 0) {
        // QProgressBar counts in int, and a sync pass may count more rows: it shows per mille.
        m_bar->setRange(0, 1000);
        m_bar->setValue(int(qBound(qint64(0), done * 1000 / total, qint64(1000))));
    }
    // Paint the bar and take a click on 取消 before the next batch.
    QCoreApplication::processEvents();
    return !m_cancel;
}
