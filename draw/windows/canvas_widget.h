#pragma once

#include <QWidget>

class Surface;
class ToolMachine;

// The canvas `picture1`: shows the Surface and, on top of it, what the tools paint over it,
// and hands the mouse to the tool machine in canvas pixels. It takes the surface's size.
class CanvasWidget : public QWidget
{
    Q_OBJECT
public:
    CanvasWidget(Surface &surface, ToolMachine &tools, QWidget *parent);

    // Takes the surface's size after a command changed it.
    void followSurfaceSize();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    Surface &m_surface;
    ToolMachine &m_tools;
};
