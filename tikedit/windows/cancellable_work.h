#pragma once

#include <QList>

class QProgressBar;
class QPushButton;
class QWidget;

// The busy state of a window whose long work runs inside a click, between batches that report
// how far it got: while it runs the window's other controls are disabled, 取消 is enabled, and
// the bar shows activity until the first count.
class CancellableWork
{
public:
    // controls: what stays disabled while the work runs. A click on cancelButton asks the work
    // to stop.
    CancellableWork(QPushButton *cancelButton, QProgressBar *bar, QList<QWidget *> controls);
    CancellableWork(const CancellableWork &) = delete;
    CancellableWork &operator=(const CancellableWork &) = delete;

    bool isRunning() const { return m_running; }
    void setRunning(bool running);
    // Ends the work: as setRunning(false), and a bar full when the work completed; work that was
    // cancelled or failed keeps the bar where it got to.
    void finish(bool completed);
    // While the work runs: asks it to stop and returns true, for a window closed or left with
    // Escape meanwhile.
    bool askToStop();
    bool cancelRequested() const { return m_cancel; }
    // Shows done of total (when total is known), then paints the window and takes a click on
    // 取消. False once the work was asked to stop.
    bool showCount(qint64 done, qint64 total);

private:
    QPushButton *m_cancelButton;
    QProgressBar *m_bar;
    QList<QWidget *> m_controls;
    bool m_running = false;
    bool m_cancel = false;
};
