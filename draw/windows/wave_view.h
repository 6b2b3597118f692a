#pragma once

#include <QWidget>

class Surface;

// The waveform window's preview `Picture1`: shows the preview surface at 1:1, follows its size
// and reports the pointer over it.
class WaveView : public QWidget
{
    Q_OBJECT
public:
    WaveView(Surface &surface, QWidget *parent);

signals:
    void pointerMoved(QPointF at);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    Surface &m_surface;
};
