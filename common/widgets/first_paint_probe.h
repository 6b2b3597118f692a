#pragma once

#include <QElapsedTimer>
#include <QObject>

// The start-up benchmarks' probe: installed as an event filter on the widget whose first paint
// counts, it prints "first paint after N ms" (measured from the probe's creation, right after
// the application object) and ends the program once that paint is done.
class FirstPaintProbe : public QObject
{
public:
    explicit FirstPaintProbe(QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QElapsedTimer m_clock;
    bool m_seen = false;
};
